// The help dialog: the help text (text item 76 of the current language) in
// a formatted text control that Prev and Next turn page by page, under the
// title "Help", with Ok to close. Return and Escape act as Ok, Up as Prev
// and Down as Next (each only while that button can be used). Every
// opening starts at the first page; nothing runs after it closes.
#pragma once
#include <cstdint>

#include "interface/dialog.h"
#include "interface/formatted_text.h"
#include "interface/standard_controls.h"

struct IResources;

class IHelpWnd : public IInterface {
public:
    enum {
        CAPACITY = 30,
        HELP_TEXT = 76,
        LINE_HEIGHT = 13,
        MAX_TEXT_WIDTH = 438,  // a wider line counts as several lines in the height estimate
        BUTTON_HEIGHT = 32,
    };

    IWinFrame* titleFrame = nullptr;
    IButton* okButton = nullptr;
    IButton* nextButton = nullptr;
    IButton* prevButton = nullptr;
    IFrame* textFrame = nullptr;  // no caption
    IText* helpText = nullptr;

    // The dialog attached to the manager with its controls laid out on the
    // first page; the caller pushes it.
    static IHelpWnd* create(IWndManager* manager, int16_t resultCommand);
    ~IHelpWnd() override;

    // Takes the resources and the theme, makes the controls and attaches the dialog.
    void init(IWndManager* manager, int16_t resultCommand);

    // Sizes the dialog from the help text's lines (at most the window less
    // 2 each way), centres it and lays out the frames, the text and the
    // buttons; 1.
    int onOpen() override;
    // Turns the page for Prev and Next, closes for Ok; then the dialog's tick.
    int onTick() override;
    // Return, Escape, Up and Down as above, other keys to the dialog; 0
    // while not active.
    int onKeyDown(uint32_t keysym) override;

private:
    bool onLastPage() const;
    static bool usable(const IControl* button);
};
