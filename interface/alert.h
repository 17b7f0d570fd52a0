// The alert: a title, a one-line message and Ok and Cancel, Ok alone or
// Cancel alone. The window manager shows one for each of its confirmation
// commands ("Quit the game?", "Start new game?", "Are you sure?").
//
// The answer leaves through `cancelled` (0 = Ok), which the window manager
// copies into its last-cancelled flag, and through the result command
// given at creation, which runs only after Ok. Ok holds the focus when the
// alert opens. Return answers Ok and Escape Cancel, whichever button has
// the focus; an alert with one button takes both keys as that button.
#pragma once
#include <cstdint>

#include "interface/dialog.h"
#include "interface/standard_controls.h"

struct IResources;

class IAlert : public IInterface {
public:
    enum { CAPACITY = 10, HEIGHT = 116, BUTTON_HEIGHT = 32 };

    IWinFrame* titleFrame = nullptr;
    IButton* okButton = nullptr;      // none when the kind has no Ok
    IButton* cancelButton = nullptr;  // none when the kind has no Cancel
    ILabel* textLabel = nullptr;
    char* title = nullptr;  // own copies, at most 255 characters each
    char* text = nullptr;
    // Ok rather than Cancel takes the focus first: the highlighted answer is
    // the one that Return and Space give.
    uint8_t defaultOk = 1;
    uint8_t kind = 0;  // ALERT_*

    // The alert attached to the manager with its controls laid out; the
    // caller pushes it.
    static IAlert* create(const char* title, const char* text, uint8_t kind, IWndManager* manager,
                          int16_t resultCommand);
    // Frees the copies; the controls go with the dialog.
    ~IAlert() override;

    // Replaces the copies of the title and the message (cut to 255
    // characters) and stores the kind.
    void setTexts(const char* newTitle, const char* newText, uint8_t newKind);
    // Takes the resources and the theme, makes the controls for the stored
    // texts and attaches the alert.
    void init(IWndManager* manager, int16_t resultCommand);

    // Sizes and centres the alert, sets up the title, the message and the
    // buttons of its kind and picks the first focus; 1.
    int onOpen() override;
    // Closes once a button has answered: Ok with cancelled 0, Cancel with 1.
    int onTick() override;
    // Return answers Ok, Escape Cancel; 0 while not active.
    int onKeyDown(uint32_t keysym) override;

    // The width of each button: the wider of "Ok" and "Cancel" plus 20.
    int16_t buttonWidth() const;

private:
    // The button of the kind that a key answers with.
    IButton* answerFor(uint32_t code) const;
};
