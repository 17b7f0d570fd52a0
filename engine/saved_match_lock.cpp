#include "engine/saved_match_lock.h"
bool holdSavedMatches() { return true; }
