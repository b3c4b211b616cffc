/*
 * Loads strings into the shared buffers; Warn shows its message under whichever caption SetCaption
 * loaded last.
 */
#include "model/messages.h"

char captionText[50];
char messageText[256];

void SetCaption(int captionId) { LoadText(captionId, captionText, sizeof captionText); }

void Warn(WindowRef owner, int messageId) {
    LoadText(messageId, messageText, sizeof messageText);
    ShowMessage(owner, messageId, messageText, captionText, kMbIconExclamation);
}
