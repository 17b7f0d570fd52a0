// The saved matches (per-user files 0 and 10000) belong to one running copy
// of the game at a time. Two copies started on one home folder would
// otherwise both resume the same saved match and both finish it, and its
// result would count twice. The copy that takes the lock first (it asks as
// its title gives way, or at its exit: match/saved_matches.h) resumes and
// keeps the saved matches and the settings; a copy refused it starts new
// matches and keeps neither (its settings written last would set the other
// copy's statistics back). Where no lock can be made at all, the copies are
// not told apart: each keeps as if it were alone.
#pragma once

// Takes the saved matches' lock for this copy of the game, once, and keeps
// it until the process ends: an exclusive lock, never waited for, on the
// file "saved-matches.lock" in the per-user folder (made when missing, with
// mode 0644 less the umask, never through a link; it stays empty). True
// when this copy holds it, and also when no lock can be made there at all
// (no per-user folder, a read-only or full folder, a file system without
// locks, something other than a file in its place): nothing can guard the
// matches then. False only
// when another running copy holds it; the first such answer says so in one
// line on stderr. Every later call gives the first answer again.
bool holdSavedMatches();
