// The caption and message buffers every operation reports through: it loads its
// caption first, and on failure shows one warning box with the message under it.
#pragma once

#include "platform/platform.h"

extern char captionText[50];
extern char messageText[256];

// Loads string `captionId` into captionText.
void SetCaption(int captionId);
// Loads string `messageId` into messageText and shows it under captionText with
// the warning icon, owned by `owner`.
void Warn(WindowRef owner, int messageId);

// Shows the wait cursor for one operation.  Restore() puts the old cursor back
// early (before a message box); the destructor does so on every other way out.
class WaitCursor {
public:
    WaitCursor() : previous_(ShowWaitCursor()) {}
    ~WaitCursor() { Restore(); }
    void Restore() {
        if (shown_) RestoreCursor(previous_);
        shown_ = false;
    }
    void Show() {
        if (!shown_) previous_ = ShowWaitCursor();
        shown_ = true;
    }
    WaitCursor(const WaitCursor&) = delete;
    WaitCursor& operator=(const WaitCursor&) = delete;

private:
    CursorRef previous_;
    bool shown_ = true;
};
