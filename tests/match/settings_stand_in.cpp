// The settings record's constructor for the match tests, until the record's
// own definitions are linked in; a weak definition, so the real one wins.
#include "match/settings.h"

__attribute__((weak)) GSettings::GSettings() {}
