// Dialogs keep pointers to their controls beside the control list that
// owns them. A control the full list refused was never owned by it: the
// dialog deletes it itself.
#pragma once
#include "interface/dialog.h"

// Deletes the control when it is not in the list (the list deletes the
// others) and clears the pointer.
template <typename T>
void deleteUnlisted(const IControlList* list, T*& control) {
    bool listed = false;
    for (int i = 0; list && i < list->count; ++i) listed = listed || list->items[i] == control;
    if (!listed) delete control;
    control = nullptr;
}
