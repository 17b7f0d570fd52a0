#include "engine/screen.h"

#include <utility>

#include "engine/bank.h"
#include "engine/platform.h"
#include "engine/surface.h"
#include "engine/window.h"

namespace {

// Top-left pixel of a whole-pixel placement.
void placement(const OClip& clip, int w, int h, int& left, int& top) {
    const int px = clip.x >> 8, py = clip.y >> 8;
    switch (clip.anchor) {
    case ANCHOR_CENTRE: left = px - w / 2; top = py - h / 2; break;
    case ANCHOR_TOP_RIGHT: left = px - w + 1; top = py; break;
    case ANCHOR_BOTTOM_LEFT: left = px; top = py - h + 1; break;
    case ANCHOR_BOTTOM_RIGHT: left = px - w + 1; top = py - h + 1; break;
    default: left = px; top = py; break;
    }
}

// The mode a sprite is drawn in, with DRAW_IMAGE_KIND resolved.
uint8_t modeOf(const OClip& clip, const OImage& image) {
    return clip.drawMode == DRAW_IMAGE_KIND ? image.kind : clip.drawMode;
}

void addDirty(ORectList& rects, const ORect& r) {
    if (!r.isEmpty()) rects.add(r);
}

// Draws a whole-pixel picture with its top-left at (left, top).
void blitWhole(OSurface& s, const OImage& image, uint8_t mode, int opacity, int left, int top,
               const ORect* limit) {
    switch (mode) {
    case DRAW_OPAQUE: s.drawOpaque(&image, left, top, limit); break;
    case DRAW_KEYED: s.drawKeyed(&image, left, top, limit); break;
    case DRAW_MASKED: s.drawAlpha(&image, left, top, limit); break;
    case DRAW_FADED: s.drawAlphaFaded(&image, left, top, opacity, limit); break;
    case DRAW_SHADOW: s.drawShadow(&image, left, top, limit); break;
    default: break;
    }
}

// Draws a sub-pixel picture whose bounds start at (left, top).
void blitSubPixel(OSurface& s, const OImage& image, uint8_t mode, int opacity, int left, int top, int fx,
                  int fy, const ORect* limit) {
    if (mode != DRAW_MASKED && mode != DRAW_FADED && mode != DRAW_SHADOW) return;
    if (fx == 0 && fy == 0) {
        // At an exact pixel the picture lies where the whole-pixel placement
        // puts it, its transparent border one pixel up and left.
        blitWhole(s, image, mode, opacity, left - 1, top - 1, limit);
        return;
    }
    switch (mode) {
    case DRAW_MASKED: s.drawAlphaSub(&image, left, top, fx, fy, limit); break;
    case DRAW_FADED: s.drawAlphaFadedSub(&image, left, top, fx, fy, opacity, limit); break;
    default: s.drawShadowSub(&image, left, top, fx, fy, limit); break;
    }
}

bool meets(const ORect& r, const ORect& b) {
    return r.bottom >= b.top && b.right >= r.left && b.bottom >= r.top && r.right >= b.left;
}

// The parts of a rectangle not yet covered, a few at most.
struct Uncovered {
    static constexpr int capacity = 16;
    ORect items[capacity];
    int count = 0;
    bool add(const ORect& r) {
        if (r.isEmpty()) return true;
        if (count == capacity) return false;
        items[count++] = r;
        return true;
    }
    // Takes the cover away from every part; false when the parts no longer fit.
    bool remove(const ORect& cover) {
        for (int i = count - 1; i >= 0; --i) {
            const ORect p = items[i];
            if (!meets(p, cover)) continue;
            items[i] = items[--count];
            const int top = cover.top > p.top ? cover.top : p.top;
            const int bottom = cover.bottom < p.bottom ? cover.bottom : p.bottom;
            if (!add(ORect(p.left, p.top, p.right, top - 1)) || !add(ORect(p.left, bottom + 1, p.right, p.bottom)) ||
                !add(ORect(p.left, top, cover.left - 1, bottom)) || !add(ORect(cover.right + 1, top, p.right, bottom)))
                return false;
        }
        return true;
    }
};

}  // namespace

OEngine* OEngine::create(OWindow* window, OResourceBank* bank, OClipList* clips, ORectList* rects) {
    OEngine* screen = new OEngine;
    onNew(screen);
    screen->attach(window, bank, clips, rects);
    return screen;
}

int OEngine::onTick() {
    if (clips)
        for (int i = 0; i < clips->count; ++i) clips->items[i]->onTick();
    return 1;
}

int OEngine::attach(OWindow* w, OResourceBank* b, OClipList* c, ORectList* r) {
    window = w;
    bank = b;
    clips = c;
    rects = r;
    return onOpen();
}

void OEngine::clearSurface(bool lock) {
    if (!window || !window->surface) return;
    OSurface& s = *window->surface;
    if (lock) s.lock();
    if (fillBackground == 1) s.fill(backgroundColour);
    if (lock) s.unlock();
}

const OImage* OEngine::imageOf(const OClip& clip) const {
    return bank ? bank->image(clip.image()) : nullptr;
}

ORect OEngine::boundsOf(const OClip& clip) const {
    const OImage* image = imageOf(clip);
    const int w = image ? image->width : 0, h = image ? image->height : 0;
    int left, top;
    placement(clip, w, h, left, top);
    if (!clip.subPixel) return ORect(left, top, left + w - 1, top + h - 1);
    // Sub-pixel pictures carry a transparent one-pixel border that the
    // bounds leave out.
    left += 1;
    top += 1;
    const int fx = clip.x & 255, fy = clip.y & 255;
    return ORect(left, top, left + w - (fx ? 2 : 3), top + h - (fy ? 2 : 3));
}

void OEngine::drawAll() {
    if (!window || !window->surface) return;
    OSurface& s = *window->surface;
    s.lock();
    if (fillBackground == 1) s.fill(backgroundColour);
    if (clips) {
        for (int i = 0; i < clips->count; ++i) {
            const OClip& clip = *clips->items[i];
            if (!clip.visible) continue;
            const OImage* image = imageOf(clip);
            if (!image) continue;
            const ORect b = boundsOf(clip);
            if (clip.subPixel)
                blitSubPixel(s, *image, modeOf(clip, *image), clip.opacity, b.left, b.top, clip.x & 255,
                             clip.y & 255, nullptr);
            else
                blitWhole(s, *image, modeOf(clip, *image), clip.opacity, b.left, b.top, nullptr);
        }
    }
    s.unlock();
}

// Change detection of a picture sprite: samePosition tells whether its
// position counts as unchanged (whole pixels or exact, by kind).
void OEngine::markPicture(OClip& clip, bool samePosition) {
    if (clip.visible && clip.wasVisible) {
        if (samePosition && clip.image() == int16_t(clip.prevFrame >> 8) && clip.opacity == clip.prevOpacity) {
            clip.redraw = REDRAW_NONE;
            return;
        }
        clip.bounds = boundsOf(clip);
        addDirty(*rects, clip.bounds);
        addDirty(*rects, clip.prevBounds);
        clip.redraw = REDRAW_CHANGE;
    } else if (clip.visible) {
        clip.bounds = boundsOf(clip);
        addDirty(*rects, clip.bounds);
        clip.redraw = REDRAW_SHOW;
    } else {
        addDirty(*rects, clip.prevBounds);
        clip.redraw = REDRAW_HIDE;
    }
}

void OEngine::markClip(OClip& clip) {
    markPicture(clip, (clip.x >> 8) == (clip.prevX >> 8) && (clip.y >> 8) == (clip.prevY >> 8));
}

void OEngine::markClipSubPixel(OClip& clip) {
    // Sub-pixel sprites compare their exact position.
    markPicture(clip, clip.x == clip.prevX && clip.y == clip.prevY);
}

// A line sprite is unchanged while its bounds (its end points) stay.
void OEngine::markLine(OClip& clip) {
    if (clip.visible && clip.wasVisible && clip.bounds == clip.prevBounds &&
        clip.image() == int16_t(clip.prevFrame >> 8) && clip.opacity == clip.prevOpacity) {
        clip.redraw = REDRAW_NONE;
        return;
    }
    if (clip.visible) addDirty(*rects, clip.bounds);
    if (clip.wasVisible) addDirty(*rects, clip.prevBounds);
    clip.redraw = !clip.visible ? REDRAW_HIDE : clip.wasVisible ? REDRAW_CHANGE : REDRAW_SHOW;
}

// Draws the sprite whole (shown or changed) or inside each dirty rectangle
// it meets (unchanged); draw(limit) draws it once, limited or not.
template <typename Draw>
void OEngine::repaint(OClip& clip, Draw draw) {
    if (clip.redraw == REDRAW_NONE) {
        for (int i = 0; i < rects->count; ++i) {
            const ORect& r = rects->items[i];
            if (!meets(r, clip.bounds)) continue;
            const ORect limit = intersectionOf(r, clip.bounds);
            draw(&limit);
        }
    } else if (clip.redraw != REDRAW_HIDE) {
        draw(nullptr);
    }
    if (clip.redraw != REDRAW_NONE) clip.rememberDrawn();
}

void OEngine::redrawClip(OClip& clip) {
    OSurface& s = *window->surface;
    const OImage* image = imageOf(clip);
    repaint(clip, [&](const ORect* limit) {
        if (image)
            blitWhole(s, *image, modeOf(clip, *image), clip.opacity, clip.bounds.left, clip.bounds.top, limit);
    });
}

void OEngine::redrawClipSubPixel(OClip& clip) {
    OSurface& s = *window->surface;
    const OImage* image = imageOf(clip);
    repaint(clip, [&](const ORect* limit) {
        if (image)
            blitSubPixel(s, *image, modeOf(clip, *image), clip.opacity, clip.bounds.left, clip.bounds.top,
                         clip.x & 255, clip.y & 255, limit);
    });
}

void OEngine::redrawLine(OClip& clip) {
    OSurface& s = *window->surface;
    // The line runs from the corner its anchor names to the opposite one.
    const ORect& b = clip.bounds;
    int x1 = b.left, y1 = b.top, x2 = b.right, y2 = b.bottom;
    if (clip.anchor == ANCHOR_TOP_RIGHT || clip.anchor == ANCHOR_BOTTOM_RIGHT) std::swap(x1, x2);
    if (clip.anchor == ANCHOR_BOTTOM_LEFT || clip.anchor == ANCHOR_BOTTOM_RIGHT) std::swap(y1, y2);
    if (clip.redraw == REDRAW_SHOW || clip.redraw == REDRAW_CHANGE) s.drawLine(x1, y1, x2, y2, clip.colour);
    else if (clip.redraw == REDRAW_NONE)
        for (int i = 0; i < rects->count; ++i) s.drawLineClipped(x1, y1, x2, y2, clip.colour, rects->items[i]);
    if (clip.redraw != REDRAW_NONE) clip.rememberDrawn();
}

void OEngine::redrawFadedAtBounds(OClip& clip) {
    OSurface& s = *window->surface;
    const OImage* image = imageOf(clip);
    repaint(clip, [&](const ORect* limit) {
        if (image) s.drawAlphaFaded(image, clip.bounds.left, clip.bounds.top, clip.opacity, limit);
    });
}

// True when the opaque pictures of this pass paint every pixel of the
// rectangle that lies on the surface: a background fill there would be
// painted over at once. Called after the changes are marked, when each
// clip's bounds are where it is drawn.
bool OEngine::opaqueCovers(const ORect& r) const {
    const OSurface& s = *window->surface;
    Uncovered open;
    open.add(intersectionOf(r, ORect(0, 0, s.width - 1, s.height - 1)));
    for (int i = 0; i < clips->count && open.count > 0; ++i) {
        const OClip& clip = *clips->items[i];
        if (!clip.visible || clip.subPixel || !meets(clip.bounds, r)) continue;
        const OImage* image = imageOf(clip);
        if (!image || !image->pixelData() || modeOf(clip, *image) != DRAW_OPAQUE) continue;
        if (!open.remove(clip.bounds)) return false;
    }
    return open.count == 0;
}

int OEngine::drawChanged(ORect& changed, bool seeded) { return drawPass(changed, seeded, false); }

int OEngine::drawChangedLines(ORect& changed, bool seeded) { return drawPass(changed, seeded, true); }

int OEngine::drawPass(ORect& changed, bool seeded, bool withLines) {
    if (!window || !window->surface || !clips || !rects) return 0;
    rects->clear();
    if (seeded) rects->append(changed);
    for (int i = 0; i < clips->count; ++i) {
        OClip& clip = *clips->items[i];
        if (!clip.visible && !clip.wasVisible) clip.redraw = REDRAW_NONE;
        else if (withLines && clip.drawMode == DRAW_LINE) markLine(clip);
        else if (clip.subPixel) markClipSubPixel(clip);
        else markClip(clip);
    }
    if (rects->count == 0) return 0;

    OSurface& s = *window->surface;
    s.lock();
    if (fillBackground == 1)
        for (int i = 0; i < rects->count; ++i)
            if (!opaqueCovers(rects->items[i])) s.fillRect(backgroundColour, rects->items[i]);
    for (int i = 0; i < clips->count; ++i) {
        OClip& clip = *clips->items[i];
        if (!clip.visible && !clip.wasVisible) continue;
        if (withLines && clip.drawMode == DRAW_LINE) redrawLine(clip);
        // The pass with lines draws faded sub-pixel pictures whole-pixel at their bounds.
        else if (withLines && clip.subPixel && clip.drawMode == DRAW_FADED) redrawFadedAtBounds(clip);
        else if (clip.subPixel) redrawClipSubPixel(clip);
        else redrawClip(clip);
    }
    s.unlock();
    changed = rects->bounds();
    return 1;
}
