// The dirty-rectangle pass with line sprites: a line sprite's bounds hold
// its two end points, and anchor names the corner it starts from.
#include <utility>

#include "engine/bank.h"
#include "engine/screen.h"
#include "engine/surface.h"
#include "engine/window.h"

namespace {

// Orders the bounds so that (x1, y1) is the corner the anchor names: with ANCHOR_BOTTOM_RIGHT and
// bounds (10,20)-(30,40) the line starts at (30,40) and ends at (10,20).
void lineEnds(const OClip& clip, int& x1, int& y1, int& x2, int& y2) {
    const ORect& b = clip.bounds;
    x1 = b.left, y1 = b.top, x2 = b.right, y2 = b.bottom;
    if (clip.anchor == ANCHOR_TOP_RIGHT || clip.anchor == ANCHOR_BOTTOM_RIGHT) std::swap(x1, x2);
    if (clip.anchor == ANCHOR_BOTTOM_LEFT || clip.anchor == ANCHOR_BOTTOM_RIGHT) std::swap(y1, y2);
}

// A line counts as unchanged only when its frame, its bounds (its end points) and its opacity all
// match the last drawn state; any other change puts both its old and its new bounds on the dirty
// list.
void markLine(OClip& clip, ORectList& rects) {
    if (clip.visible && clip.wasVisible) {
        if (clip.image() == int16_t(clip.prevFrame >> 8) && clip.bounds == clip.prevBounds &&
            clip.opacity == clip.prevOpacity) {
            clip.redraw = REDRAW_NONE;
            return;
        }
        rects.add(clip.bounds);
        rects.add(clip.prevBounds);
        clip.redraw = REDRAW_CHANGE;
    } else if (clip.visible) {
        rects.add(clip.bounds);
        clip.redraw = REDRAW_SHOW;
    } else {
        rects.add(clip.prevBounds);
        clip.redraw = REDRAW_HIDE;
    }
}

}  // namespace

// Works in two steps: every sprite is marked first, so that the dirty list is complete, and only
// then is the locked surface refilled and redrawn in list order, later sprites covering earlier
// ones.
int OEngine::drawChangedLines(ORect& changed, bool seeded) {
    if (!window || !window->surface || !clips || !rects) return 0;
    rects->clear();
    // The caller's rectangle becomes a dirty area before marking, so it is repainted even when no
    // sprite moved.
    if (seeded) rects->append(changed);
    for (int i = 0; i < clips->count; ++i) {
        OClip& clip = *clips->items[i];
        if (!clip.visible && !clip.wasVisible) clip.redraw = REDRAW_NONE;
        else if (clip.drawMode == DRAW_LINE) markLine(clip, *rects);
        else if (clip.subPixel) markClipSubPixel(clip);
        else markClip(clip);
    }
    if (rects->count == 0) return 0;

    OSurface& s = *window->surface;
    s.lock();
    // Every dirty rectangle is filled before any sprite is drawn; filling later would erase
    // sprites already drawn there.
    if (fillBackground == 1)
        for (int i = 0; i < rects->count; ++i) s.fillRect(backgroundColour, rects->items[i]);
    for (int i = 0; i < clips->count; ++i) {
        OClip& clip = *clips->items[i];
        if (!clip.visible && !clip.wasVisible) continue;
        if (clip.drawMode == DRAW_LINE) {
            int x1, y1, x2, y2;
            lineEnds(clip, x1, y1, x2, y2);
            if (clip.redraw == REDRAW_SHOW || clip.redraw == REDRAW_CHANGE) {
                s.drawLine(x1, y1, x2, y2, clip.colour);
            } else if (clip.redraw == REDRAW_NONE) {
                // An unchanged line is drawn again only inside the dirty rectangles, where the
                // fill may have wiped parts of it.
                for (int r = 0; r < rects->count; ++r) s.drawLineClipped(x1, y1, x2, y2, clip.colour, rects->items[r]);
            }
            // Stores this frame's state as the one the next pass compares against; an unchanged
            // sprite already matches it.
            if (clip.redraw != REDRAW_NONE) clip.rememberDrawn();
        } else if (clip.subPixel && clip.drawMode == DRAW_FADED) {
            // Faded sub-pixel pictures are drawn whole-pixel at their bounds here.
            const OImage* image = imageOf(clip);
            if (image && clip.redraw != REDRAW_HIDE) {
                if (clip.redraw == REDRAW_NONE) {
                    for (int r = 0; r < rects->count; ++r) {
                        const ORect& d = rects->items[r];
                        // Only the part of the picture inside each dirty rectangle it meets is
                        // drawn again, clipped to that intersection.
                        if (!d.overlaps(clip.bounds)) continue;
                        const ORect limit = intersectionOf(d, clip.bounds);
                        s.drawAlphaFaded(image, clip.bounds.left, clip.bounds.top, clip.opacity, &limit);
                    }
                } else {
                    s.drawAlphaFaded(image, clip.bounds.left, clip.bounds.top, clip.opacity);
                }
            }
            if (clip.redraw != REDRAW_NONE) clip.rememberDrawn();
        } else if (clip.subPixel) {
            redrawClipSubPixel(clip);
        } else {
            redrawClip(clip);
        }
    }
    s.unlock();
    // The bounding box covers every dirty rectangle, the seeded one included.
    changed = rects->bounds();
    return 1;
}
