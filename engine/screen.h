// A screen: the base of the game and of every dialog. It draws the shared
// sprite list into the window's surface, either whole (drawAll) or only
// where something changed since the previous frame (drawChanged), and
// receives the window's tick and input through hooks: the base tick ticks
// every sprite of the list; the input hooks do nothing and answer 1.
//
// drawChanged, once a frame: each sprite compares itself with what it was
// when last drawn and adds its old and new areas to the dirty list; the
// dirty rectangles are refilled with the background, changed sprites are
// drawn whole, unchanged ones only inside the dirty rectangles they meet.
// It also gives the bounding box of what it repainted; the game presents
// the dirty list itself, rectangle by rectangle (OWindow::present).
#pragma once
#include <cstdint>

#include "engine/base.h"
#include "engine/clip.h"
#include "engine/rect.h"

class OWindow;
class OResourceBank;
class OImage;

class OEngine : public CBase {
public:
    uint8_t state = 0;
    OWindow* window = nullptr;  // the window (manager) whose surface is drawn into
    OResourceBank* bank = nullptr;
    OClipList* clips = nullptr;  // shared, in drawing order
    ORectList* rects = nullptr;  // shared dirty rectangles
    uint32_t backgroundColour = 0;
    uint8_t fillBackground = 0;  // 1: paint the background under the sprites

    static OEngine* create(OWindow* window, OResourceBank* bank, OClipList* clips, ORectList* rects);
    OEngine() = default;
    ~OEngine() override = default;

    // Called once by attach: the screen builds its content.
    virtual int onOpen() { return 1; }
    // The screen has become the current input receiver.
    virtual int onActivate() { return 1; }
    // Per-frame update: ticks every sprite of the list.
    virtual int onTick();
    virtual int onKeyDown(uint32_t keysym) { (void)keysym; return 1; }
    virtual int onKeyUp(uint32_t keysym) { (void)keysym; return 1; }
    virtual int onChar(int8_t c) { (void)c; return 1; }
    virtual int onPointerDown(int16_t px, int16_t py) { (void)px, (void)py; return 1; }
    virtual int onPointerAux(int16_t px, int16_t py) { (void)px, (void)py; return 1; }
    virtual int onPointerUp(int16_t px, int16_t py) { (void)px, (void)py; return 1; }
    virtual int onPointerMove(int16_t px, int16_t py) { (void)px, (void)py; return 1; }
    virtual int onReserved() { return 1; }
    virtual void setState(uint8_t value) { state = value; }

    // Stores the four pointers, then runs onOpen and returns its result.
    int attach(OWindow* window, OResourceBank* bank, OClipList* clips, ORectList* rects);
    // Fills the whole surface with the background colour (when filling is
    // on), locking the surface around it when asked.
    void clearSurface(bool lock);
    // Draws every visible sprite whole; touches no change-tracking field.
    void drawAll();
    // The dirty-rectangle pass: 0 when nothing changed (changed untouched),
    // else 1 with changed = the bounding box of what was repainted.
    int drawChanged(ORect& changed, bool seeded = false);
    // The same pass with line sprites (DRAW_LINE) besides pictures.
    int drawChangedLines(ORect& changed, bool seeded = false);

    // The image a sprite shows, or none.
    const OImage* imageOf(const OClip& clip) const;
    // The pixels the sprite covers at its current placement.
    ORect boundsOf(const OClip& clip) const;

protected:
    void markClip(OClip& clip);
    void markClipSubPixel(OClip& clip);
    void redrawClip(OClip& clip);
    void redrawClipSubPixel(OClip& clip);

private:
    int drawPass(ORect& changed, bool seeded, bool withLines);
    bool opaqueCovers(const ORect& r) const;
    void markPicture(OClip& clip, bool samePosition);
    void markLine(OClip& clip);
    template <typename Draw>
    void repaint(OClip& clip, Draw draw);
    void redrawLine(OClip& clip);
    void redrawFadedAtBounds(OClip& clip);
};
