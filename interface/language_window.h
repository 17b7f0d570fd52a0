// The language dialog: English or French as two radio buttons in a box,
// under the title "Language", with Ok and Cancel. Ok stores the choice in
// the settings and reloads the text table at once (the settings reach
// their file when the application writes them at exit); Cancel and Escape
// change nothing. Return confirms the checked choice wherever the focus is.
// The dialog's own captions stay in the language it was opened in.
#pragma once
#include <cstdint>

#include "interface/dialog.h"
#include "interface/standard_controls.h"

struct IResources;

class IChooseLanguageWnd : public IInterface {
public:
    enum { CAPACITY = 50, LANGUAGE_COUNT = 2, LANGUAGE_GROUP = 1, BUTTON_CAPACITY = 20, HEIGHT = 148,
           BUTTON_HEIGHT = 32 };

    IWinFrame* titleFrame = nullptr;
    IFrame* choiceFrame = nullptr;  // no caption
    // Button i shows language i (0 English, 1 French).
    IRadioButton* languageButtons[LANGUAGE_COUNT] = {};
    IButton* okButton = nullptr;
    IButton* cancelButton = nullptr;

    // The dialog attached to the manager with the language in use checked;
    // the caller pushes it.
    static IChooseLanguageWnd* create(IWndManager* manager, int16_t resultCommand);
    ~IChooseLanguageWnd() override;

    // Takes the resources and the theme, makes the controls and attaches the dialog.
    void init(IWndManager* manager, int16_t resultCommand);

    // Sizes the dialog from its texts, centres it and lays out its controls; 1.
    int onOpen() override;
    // The dialog's tick, then Ok switches the language and Cancel closes.
    int onTick() override;
    // Escape cancels, Return acts as Ok, other keys to the dialog; 0 while
    // not active.
    int onKeyDown(uint32_t keysym) override;

private:
};
