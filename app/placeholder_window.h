// PLACEHOLDER, to be replaced by the application window GWindow: a window
// that only shows the game's background colour, so that the program opens,
// runs its loop and closes before the window manager and the game exist.
#pragma once
#include "engine/window.h"

enum : uint32_t { PLACEHOLDER_BACKGROUND = 0x3098F8 };

class GPlaceholderWindow : public OWindow {
public:
    // Fills the surface with the background colour and presents it whole.
    int onCreate() override;
    // The same, every frame.
    void onTick(uint16_t periodMs) override;

private:
    void paint();
};
