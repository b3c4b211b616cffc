#include "model/editcmds.h"

uint32_t recordClipFormat;
uint32_t countClipFormat;

void RegisterEntryClipFormats() {
    recordClipFormat = ClipRegisterFormat("ZOLK");
    countClipFormat = ClipRegisterFormat("ZOLKCNT");
}

void CmdEditCut(WindowRef) {}
void CmdEditCopy(WindowRef) {}
void CmdEditPaste(WindowRef) {}
void CmdEditDelete() {}
void CmdEditSelectAll() {}
