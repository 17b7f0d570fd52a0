// The program's one window and its frame and event loop.
//
// OWindow opens the X display, a fixed-size window and its image in the
// display's format, and keeps the 24-bit drawing surface that everything is
// drawn into. What run() does in a pass (the whole road of a frame and of
// a key press, through the window manager and the game, opens
// app/main.cpp):
//   1. wait: sleep until the next deadline of the 30-ms grid (monotonic
//      clock, the grid anchored at the loop's start; a late frame is not
//      caught up), or, without the focus or while ticksIdle() says nothing
//      would change, in poll until input comes;
//   2. read: every X event waiting now becomes a hook call (keys,
//      characters, pointer, focus, expose, the close request), or ends the
//      program (the window destroyed): first what the X library has
//      queued already (the server's word that it has read the last
//      picture, when the last present's flush took it), then what one read
//      of the connection brings, so that input that came during the sleep
//      is never left for the next frame;
//   3. tick: onTick, which draws what changed into the surface and calls
//      present() with the changed areas; present converts only those areas
//      into the display's format and sends them, through shared memory
//      where the display offers it (shared_image.h), else with XPutImage.
// The loop ends after the pass in which quit(), the window manager's close
// or a quit signal (quit_signals.h) came; onDestroy then saves the session.
// A display that still holds the loop, or the X teardown after it, in a
// call QUIT_DEADLINE_S after a quit signal has its connection cut, and the
// program ends as the quit asked (exitStatus), saved first when it was not.
// A display that goes away (also a write to a connection that has closed:
// SIGPIPE is ignored, write_signals.h), the window destroyed by another
// client, or an X error ends the program at once with status 1: onDestroy
// unless it has run already, then one line on standard error when it can be
// written at once (line_output.h), and no destructor.
//
// No X header is seen outside the engine: the X state lives in private
// structures of the X11 implementation (the display connection in
// display_x11.h, the window's own in window_x11.cpp). A window that is
// never opened on a display (openHeadless) still owns a surface, and every
// present() is counted and remembered, so tests can drive screens and watch
// what they present without an X server.
#pragma once
#include <cstdint>

#include "engine/rect.h"
#include "engine/surface.h"

class OMusic;
struct OPresentAreas;
struct OWindowX;

enum : int32_t { PERIOD_FRAME_US = 30000 };

// The frame grid: the first deadline of deadline + k x period (k >= 0)
// that lies after `now` (monotonic microseconds). After a frame wait it is
// the next frame's deadline; after an idle wait the next tick's, which then
// comes when it would have come without the wait.
int64_t nextDeadline(int64_t deadline, int64_t now, int32_t period);

class OWindow {
public:
    int32_t pointerDown = 0;  // 1 while pointer button 1 is held
    OMusic* music = nullptr;
    int16_t width = 0, height = 0;
    int16_t x = 0, y = 0;
    // 1 after show(0) iconified the window, 0 after show(1) (onHide, onShow);
    // an iconify or map by the window manager leaves it as it is.
    uint32_t hidden = 0;
    OSurface* surface = nullptr;
    int32_t framePeriodUs = PERIOD_FRAME_US;
    uint8_t running = 0;
    // The status the program ends with once the session has ended: onDestroy
    // sets it (1 when something could not be kept); main returns it, and so
    // does an end forced on a display that does not answer.
    int32_t exitStatus = 0;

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
    // Ends the session: called once, when the loop has ended, when onCreate
    // failed, or when the display failed the game (the connection lost, the
    // window destroyed, an X error); the last makes it run in the middle of
    // whatever X call or hook was under way, so it saves and makes no X call.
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
    // returns onCreate's verdict (0 also when the image cannot be made). The
    // window takes the root visual, or a TrueColor one where the root visual
    // cannot be drawn on (display_format.h). A display with no visual the
    // game can draw on (a palette, DirectColor alone, or a pixel format it
    // cannot write), found right after the display is opened and before
    // onCreate, or an icon, property or memory failure ends the program with
    // status 1.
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
    // to the surface, to the display. Nothing is counted or sent when
    // nothing lies inside.
    void present(const ORect& r);
    // Sends every rectangle of the list the same way, in one go: close or
    // overlapping ones are merged where that costs less (present_areas.h).
    void present(const ORectList& rects);
    void setQuickSound(int flag) { (void)flag; }
    void prepareRun() {}
    // The frame wait of the loop: sleeps until the next deadline and moves
    // it on to the next one of the grid; 0 when it ended normally, -1 when a
    // signal cut the sleep short (the deadline then stays).
    int waitFrame();
    // Runs onDestroy unless it has run already.
    void finishSession();

    // True when a display window exists.
    bool isOnDisplay() const { return xw != nullptr; }

private:
    OWindowX* xw = nullptr;
    int64_t nextFrameUs = 0;   // next frame deadline, monotonic microseconds
    int64_t frameClockUs = 0;  // the clock reading the frame wait took last
    bool sessionFinished = false;

    void presentRects(const ORect* rects, int count);
    // Converts and sends the areas (X11 implementation).
    void presentToDisplay(const OPresentAreas& areas);
    // Turns the event last read by the loop into a hook call.
    void handleEvent();
    // Ends the program after an X error that named the window (X11): as a
    // destroyed window when its DestroyNotify has come, else as the error.
    [[noreturn]] void endOnWindowError();
    // Sleeps until the display has an event for the loop or a quit signal
    // came (X11), then moves the frame deadline on (skipIdleFrames).
    void waitForEvents();
    // Anchors the frame grid at the loop's start: the first deadline is now.
    void startFrameGrid();
    // Moves the next frame deadline on past an idle wait, on the grid.
    void skipIdleFrames();
    void releaseDisplay();
};
