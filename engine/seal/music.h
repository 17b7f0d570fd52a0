// The music player; this platform has no music, so every operation is empty.
#pragma once

class OMusic {
public:
    static OMusic* create(int flag);
    virtual ~OMusic() = default;
    void play(int track) { (void)track; }
    void setEnabled(int flag) { (void)flag; }
    void setVolume(int option) { (void)option; }
    void pause() {}
};
