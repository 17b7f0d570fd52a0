// The program's one window and its frame and event loop.
//
// OWindow opens the X display, a fixed-size window and a client-side image
// of it, and keeps the 24-bit drawing surface that everything is drawn
// into. run() sleeps until each 30-ms frame deadline (on the monotonic
// clock; a late frame is not caught up), ticks the window while it has the
// keyboard focus, then turns every X event that is pending into the virtual
// hooks below. No X header is seen outside the engine: the X state lives in
// a private structure of the X11 implementation (window_x11.cpp).
//
// A window that is never opened on a display (openHeadless) still owns a
// surface, and every present() is counted and remembered, so tests can
// drive screens and watch what they present without an X server.
//
// Presenting converts only the areas asked for into the display's format
// and sends them; on a local display that offers shared memory the image
// lives there and the server reads it in place.
#pragma once
#include <cstdint>

#include "engine/rect.h"
#include "engine/surface.h"

class OMusic;
struct OPresentAreas;
struct OWindowX;

enum : int32_t { PERIOD_FRAME_US = 30000 };

// The frame deadline after the loop slept idle until `now` (monotonic
// microseconds) with `deadline` pending: the deadlines go on by whole
// periods, and the first one reached (at or after `now`) passes untouched,
// so the ticks keep their place on the frame grid.
int64_t deadlineAfterIdleWait(int64_t deadline, int64_t now, int32_t period);

class OWindow {
public:
    int32_t pointerDown = 0;  // 1 while pointer button 1 is held
    OMusic* music = nullptr;
    int16_t width = 0, height = 0;
    int16_t x = 0, y = 0;
    uint32_t hidden = 0;  // 1 while iconified
    OSurface* surface = nullptr;
    int32_t framePeriodUs = PERIOD_FRAME_US;
    uint8_t running = 0;

    // What has been presented: how many times, the bounding box of the last
    // areas sent, and the pixels sent in all.
    int32_t presentCount = 0;
    ORect lastPresented;
    int64_t presentedPixels = 0;

    OWindow();
    virtual ~OWindow();
    OWindow(const OWindow&) = delete;
    OWindow& operator=(const OWindow&) = delete;

    // Called last by create (or openHeadless); non-zero means success.
    virtual int onCreate() { return 0; }
    // Called when the loop has ended, and when onCreate failed.
    virtual void onDestroy() {}
    // Once a frame while the window has the focus.
    virtual void onTick(uint16_t periodMs) { (void)periodMs; }
    // True when the next ticks can change nothing until input comes: the
    // loop then sleeps until an X event arrives instead of waking every
    // frame, and the ticks that follow keep their place on the frame grid.
    // The base answers false: every frame ticks.
    virtual bool ticksIdle() { return false; }
    virtual void onPointerDown(int16_t px, int16_t py) { (void)px, (void)py; }
    virtual void onPointerAux(int16_t px, int16_t py) { (void)px, (void)py; }
    virtual void onPointerUp(int16_t px, int16_t py) { (void)px, (void)py; }
    virtual void onPointerMove(int16_t px, int16_t py) { (void)px, (void)py; }
    virtual void onKeyDown(uint32_t keysym) { (void)keysym; }
    virtual void onKeyUp(uint32_t keysym) { (void)keysym; }
    virtual void onChar(int8_t c) { (void)c; }
    virtual void onShow() { hidden = 0; }
    virtual void onHide() { hidden = 1; }
    // Runs a numbered command of the window manager or the application;
    // returns 1 when the command is known. Nothing is known here.
    virtual int doCommand(int command) { (void)command; return 0; }

    // Opens the display (once), the window, its icon, image and surface;
    // returns onCreate's verdict (0 also when the image cannot be made). An
    // icon, property or memory failure ends the program with status 1.
    int create(const char* title, const char* iconName, int16_t w, int16_t h, int flags);
    // Makes the surface of the given size without any display, then runs
    // onCreate; returns its verdict (onDestroy runs when it fails).
    int openHeadless(int16_t w, int16_t h);
    // The frame and event loop; returns 0 once it has ended and onDestroy ran.
    int run();
    // Ends the loop after the current pass.
    void quit() { running = 0; }
    // Maps the window (1) or iconifies it (0).
    void show(int on);
    // Sets the window name, formatted printf-style (at most 1023 bytes).
    void setTitle(const char* format, ...) __attribute__((format(printf, 2, 3)));
    // Stores the position and a non-zero size, fixes the window at that size
    // (minimum = maximum) and moves it there.
    void setGeometry(int16_t px, int16_t py, int16_t w, int16_t h);
    // Sends the rectangle, widened by one pixel right and down and clipped
    // to the surface, to the display. A display of depth 8 ends the program
    // with status 1. Nothing is counted or sent when nothing lies inside.
    void present(const ORect& r);
    // Sends every rectangle of the list the same way, in one go: close or
    // overlapping ones are merged where that costs less (present_areas.h).
    void present(const ORectList& rects);
    void setQuickSound(int flag) { (void)flag; }
    void prepareRun() {}
    // The frame wait of the loop: sleeps until the next deadline and sets
    // the one after it a period later; 0 when it ended normally, -1 when a
    // signal cut the sleep short.
    int waitFrame();

    // True when a display window exists.
    bool isOnDisplay() const { return xw != nullptr; }

private:
    OWindowX* xw = nullptr;
    int64_t nextFrameUs = 0;   // next frame deadline, monotonic microseconds
    int64_t frameClockUs = 0;  // the clock reading the frame wait took last

    void presentRects(const ORect* rects, int count);
    // Converts and sends the areas (X11 implementation).
    void presentToDisplay(const OPresentAreas& areas);
    // Turns the event last read by the loop into a hook call.
    void handleEvent();
    // Sleeps until the display has an event for the loop (X11), then moves
    // the frame deadline on (skipIdleFrames).
    void waitForEvents();
    // Moves the next frame deadline past an idle wait, by whole periods.
    void skipIdleFrames();
    void releaseDisplay();
};
