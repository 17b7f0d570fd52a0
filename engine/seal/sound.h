// The sound module: the game's four effects, played on an audio thread of
// their own through our audio kit layer. Requests only set a flag, so the
// game's frame never waits for audio. Without a sound device the module
// exists and takes requests, and nothing is heard.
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
    virtual ~OSound();

    void init(int soundCount);
    // Asks for sound n to start at the audio thread's next tick; a bad
    // number does nothing.
    virtual void play(int n);
    // The Volume option (0 low, 1 medium, 2 high) sets the loudness.
    virtual void setVolume(int option);
    // Panning of the effect voices by option: 1 175, 2 255, else 128.
    virtual void setPanning(int option);
    // The Sound option (and the game's sound button): 0 silences the effects.
    virtual void setEnabled(int flag);

protected:
    OSound() = default;
};
