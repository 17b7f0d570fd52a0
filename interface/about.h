// The About dialog: two blocks of formatted text (text items 77 and 78)
// around the maker's logo (bank image 235) in an inner frame, under the
// title "About", with an Ok button. Return, Escape and Ok all close it
// with a result, so its result command (the main menu) runs.
#pragma once
#include <cstdint>

#include "interface/dialog.h"
#include "interface/formatted_text.h"
#include "interface/standard_controls.h"

struct IResources;

class IAboutWnd : public IInterface {
public:
    enum { CAPACITY = 30, LOGO_IMAGE = 235, LINE_HEIGHT = 13, BUTTON_HEIGHT = 32 };

    IWinFrame* titleFrame = nullptr;
    IButton* okButton = nullptr;
    IImageControl* logo = nullptr;
    IFrame* innerFrame = nullptr;  // no caption
    IText* upperText = nullptr;    // item 77
    IText* lowerText = nullptr;    // item 78

    // The dialog attached to the manager with its controls laid out; the
    // caller pushes it.
    static IAboutWnd* create(IWndManager* manager, int16_t resultCommand);
    ~IAboutWnd() override;

    // Takes the resources and the theme, makes the controls and attaches the dialog.
    void init(IWndManager* manager, int16_t resultCommand);

    // Sizes the dialog from its texts and the logo, centres it and lays out
    // the frames, the texts, the logo and Ok; 1.
    int onOpen() override;
    // Closes with a result once Ok has been activated.
    int onTick() override;
    // Return and Escape both act as Ok; 0 while not active.
    int onKeyDown(uint32_t keysym) override;

private:
    // The widest of the first `lines` lines of a formatted text.
    int32_t widestLine(const char* text, int lines) const;
};
