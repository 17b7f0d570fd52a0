/*
 * Makes the empty music player, ignoring flag, and passes it to onNew.
 */
#include "engine/seal/music.h"

#include "engine/platform.h"

OMusic* OMusic::create(int flag) {
    (void)flag;
    OMusic* music = new OMusic;
    onNew(music);
    return music;
}
