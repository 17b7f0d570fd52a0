// The window manager: the layer between the window and the screens.
//
// It owns what every screen shares (the sprite list, the dirty-rectangle
// list, the resource bank and the IResources record), keeps a stack of at
// most five dialogs above the game, and sends every tick and input event
// of the window to one receiver: the top dialog, or the game when no dialog
// is open. A dialog that reaches DIALOG_CLOSED is popped at the next tick
// (that tick goes nowhere else), and its result command then runs through
// doCommand, which the application window overrides to add its own.
#pragma once
#include <cstdint>

#include "engine/rect.h"
#include "engine/window.h"
#include "interface/dialog.h"

class IGame;
class OEngine;
class OResourceBank;
struct IResources;

class IWndManager : public OWindow {
public:
    enum { LIST_CAPACITY = 2000, STACK_CAPACITY = 5, NAME_BUFFER_SIZE = 300 };

    IResources* resources = nullptr;
    IGame* game = nullptr;         // set by the application, none before
    OEngine* receiver = nullptr;   // the top dialog, or the game
    char nameBuffer[NAME_BUFFER_SIZE] = {};  // the name typed for the best results
    OResourceBank* bank = nullptr;
    OClipList* clips = nullptr;
    ORectList* rects = nullptr;
    IDialogStack* dialogs = nullptr;
    int16_t lastCancelled = 1;  // `cancelled` of the dialog popped last (0 = Ok)

    IWndManager() = default;
    // Deletes what exists: the game (before what its sprites point into),
    // the dialogs, the stack, the lists, the resources and the bank.
    ~IWndManager() override;

    // Creates the lists, the stack, the bank of "640x480" and the resources; 1.
    int onCreate() override;
    // Pops a closed top dialog (and nothing else that frame), else ticks the receiver.
    void onTick(uint16_t periodMs) override;
    // The top dialog takes the input, is not closed (that tick pops it) and
    // says its ticks change nothing. The game under it stands still.
    bool ticksIdle() override;
    // The forwarders: each event goes unchanged to the receiver, or nowhere.
    void onPointerDown(int16_t x, int16_t y) override;
    void onPointerAux(int16_t x, int16_t y) override;
    void onPointerUp(int16_t x, int16_t y) override;
    void onPointerMove(int16_t x, int16_t y) override;
    void onKeyDown(uint32_t keysym) override;
    void onKeyUp(uint32_t keysym) override;
    void onChar(int8_t c) override;
    // Runs window-manager commands 0-5 and 8-11 (low byte); 1 when known.
    int doCommand(int command) override;
    // Puts the dialog on top and makes it the receiver; a full stack refuses
    // it and the dialog is deleted.
    virtual void pushDialog(IInterface* dialog);
    // Deletes the top dialog, hands the input on and runs its command;
    // returns doCommand's answer, 0 for an empty stack.
    virtual int popDialog();
    // Makes the alert for showAlert: an IAlert with these texts, kind and
    // result command, attached to this manager.
    virtual IInterface* makeAlert(const char* title, const char* text, uint8_t kind, int command);
    // Pushes an alert with the texts, kind ALERT_* and result command. When
    // no alert can be made the question counts as cancelled: lastCancelled
    // becomes 1 and no command runs.
    void showAlert(const char* title, const char* text, uint8_t kind, int command);

    OResourceBank* resourceBank() const { return bank; }
    OClipList* clipList() const { return clips; }
    ORectList* rectList() const { return rects; }
    IDialogStack* dialogStack() const { return dialogs; }
    // The top dialog, or none.
    IInterface* topDialog() const;

protected:
    // Presents the whole window.
    void presentAll();
};
