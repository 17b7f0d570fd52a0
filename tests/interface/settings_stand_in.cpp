// Stand-in for the settings record's constructor and reset, which the
// match library defines with the record's file format. Weak, so that the
// library's own definitions take over wherever they are linked; delete this
// file once they are.
#include "match/settings.h"

#include <cstring>

__attribute__((weak)) GSettings::GSettings() { reset(); }

__attribute__((weak)) void GSettings::reset() {
    level = LEVEL_NOVICE;
    pointsToWin = 5;
    sound = 1;
    music = 1;
    volume = VOLUME_MEDIUM;
    autosave = 0;
    inputMethod = INPUT_STYLUS;
    totalScore = 0;
    memset(playerName, 0, sizeof playerName);
    matchStarted = 0;
    language = 0;
    effects = 1;
    humanSide = HUMAN_RIGHT;
    quickSound = 0;
}
