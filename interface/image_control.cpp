// The picture: a bank image centred in the rectangle, drawn by its kind
// without clipping. Paletted and unknown kinds are not drawn.
#include "interface/standard_controls.h"

namespace {

// A masked picture drawn at the control's opacity.
constexpr uint8_t IMAGE_FADED = 3;

}  // namespace

IImageControl* IImageControl::create(const ITheme* theme) { return makeControl<IImageControl>(theme, 0); }

void IImageControl::draw(OSurface* surface) {
    dirty = 0;
    if (!surface || !theme) return;
    surface->fillRect(background(), rect);
    if (state == CONTROL_HIDDEN || image < 0) return;
    drawPicture(surface, image);
}

void IImageControl::drawPicture(OSurface* surface, int n) const {
    const OImage* picture = skin(n);
    if (!surface || !picture) return;
    const int x = rect.left + (rect.right - rect.left - picture->width + 1) / 2;
    const int y = rect.top + (rect.bottom - rect.top - picture->height + 1) / 2;
    switch (picture->kind) {
    case IMAGE_OPAQUE: surface->drawOpaque(picture, x, y); break;
    case IMAGE_KEYED: surface->drawKeyed(picture, x, y); break;
    case IMAGE_MASKED: surface->drawAlpha(picture, x, y); break;
    case IMAGE_FADED: surface->drawAlphaFaded(picture, x, y, alpha); break;
    case IMAGE_SHADOW: surface->drawShadow(picture, x, y); break;
    default: break;
    }
}
