// Rectangles and the fixed-capacity lists that every screen shares.
#pragma once
#include <cstdint>

#include "engine/align.h"

// Inclusive rectangle: a rectangle from column 10 to column 19 covers ten columns.
struct ORect {
    int16_t left = 0;
    int16_t top = 0;
    int16_t right = 0;
    int16_t bottom = 0;

    ORect() = default;
    ORect(int l, int t, int r, int b)
        : left(int16_t(l)), top(int16_t(t)), right(int16_t(r)), bottom(int16_t(b)) {}

    // True when the rectangle covers no pixel (right < left or bottom < top).
    bool isEmpty() const { return right < left || bottom < top; }
    // True when the two share at least one pixel (touching edges count).
    bool overlaps(const ORect& o) const {
        return o.top <= bottom && o.right >= left && o.bottom >= top && o.left <= right;
    }
    // True when the pixel (x, y) lies inside, edges included.
    bool contains(int x, int y) const { return x >= left && x <= right && y >= top && y <= bottom; }
    // Moves the rectangle, keeping its size, against the reference by a
    // placement mode ALIGN_* and a margin (m >= 0: m pixels inside the
    // reference's edge; m < 0: |m| pixels outside it). Modes 16 and above
    // change nothing.
    void align(const ORect& reference, uint8_t mode, int16_t margin);
    bool operator==(const ORect&) const = default;
};

// The bounding box of two rectangles.
ORect unionOf(const ORect& a, const ORect& b);
// The common part of two rectangles (empty when they do not overlap).
ORect intersectionOf(const ORect& a, const ORect& b);

// A fixed array with the used items at its front; an item beyond the
// capacity is dropped without a message. The list owns its array only.
template <typename T>
struct OFixedList {
    T* items = nullptr;
    int16_t count = 0;
    int16_t capacity = 0;

    explicit OFixedList(int cap = 0) : items(cap > 0 ? new T[cap]() : nullptr), capacity(int16_t(cap)) {}
    ~OFixedList() { delete[] items; }
    OFixedList(const OFixedList&) = delete;
    OFixedList& operator=(const OFixedList&) = delete;

    // Stores the item at the end when there is room; returns false when dropped.
    bool append(const T& item) {
        if (count >= capacity) return false;
        items[count++] = item;
        return true;
    }
    void clear() { count = 0; }
    T& operator[](int i) { return items[i]; }
    const T& operator[](int i) const { return items[i]; }
};

class OClip;
using OClipList = OFixedList<OClip*>;

// Dirty rectangles, kept pairwise free of overlaps.
struct ORectList : OFixedList<ORect> {
    using OFixedList<ORect>::OFixedList;
    // Merges the rectangle with every listed one it overlaps (repeating until
    // nothing more overlaps), then appends the result when there is room.
    void add(const ORect& r);
    // Grows the rectangle by one pixel on each side and merges it in one pass.
    void addTouching(const ORect& r);
    // The bounding box of every listed rectangle (the list must not be empty).
    ORect bounds() const;
};
