// Stand-in until the lock lands.
#pragma once
bool holdSavedMatches();
