// The sound module: the game's four effects, played on an audio thread of
// their own through our audio kit layer (engine/seal/audio.h). Requests only
// set a flag, so the game's frame never waits for audio. Without a sound
// device the module exists and takes requests, and nothing is heard.
//
// How the game drives it: the Volume option goes to setVolume (loudness;
// the voices stay centred), the Sound option combined with the game
// screen's sound button goes to setEnabled (sound != 0 && quickSound == 0).
// setPanning is kept for its option mapping but the game does not call it.
//
// The module's state is process-wide; one module serves at a time (a second
// one made while the first lives starts nothing and only shares requests).
#pragma once

class OWindow;

enum : int {
    SOUND_BOUNCE = 0,     // wall, ceiling, net band
    SOUND_TOUCH = 1,      // a head plays the ball
    SOUND_POINT = 2,      // a point that does not end the match
    SOUND_GAME_OVER = 3,  // the match is over
};

class OSound {
public:
    // Loads the sounds "wav/0.wav" .. and starts the audio thread.
    static OSound* create(int soundCount, OWindow* manager);
    // Stops and joins the audio thread when this module started it.
    virtual ~OSound();

    // Stores the count, opens the kit and loads the waves, and starts the
    // audio thread unless that failed; effects on at volume 64.
    void init(int soundCount);
    // Asks for sound n to start at the audio thread's next tick that finds a
    // free voice; a bad number, or the effects off, does nothing.
    virtual void play(int n);
    // The Volume option: 0 low (24), 1 medium (44), any other high (64).
    virtual void setVolume(int option);
    // Panning of the effect voices by option: 1 175, 2 255, else 128.
    virtual void setPanning(int option);
    // 0 silences the effects: pending and later requests are dropped and the
    // voices are muted; 1 brings them back at the chosen volume.
    virtual void setEnabled(int flag);

protected:
    OSound() = default;

private:
    bool ownsThread = false;
};
