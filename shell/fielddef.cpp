// The Text File Field Definition dialog the text import runs: the user marks a
// sample of the name, the phone number and the baud rate on one line of the
// preview, and OK turns the three selections into columns and lengths.
#include <windows.h>

#include <cstring>
#include <string>

#include "formats/dos/formats.h"
#include "formats/dos/textimport.h"
#include "model/messages.h"
#include "platform/frontend.h"
#include "platform/platform.h"
#include "platform/win32/win32_handles.h"
#include "resources/dialogids.h"
#include "resources/stringids.h"
#include "shell/fielddef.h"
#include "shell/shell.h"

uint8_t activeField;
FieldSelectionPair FieldSelections[3];

namespace {

constexpr int kPromptSize = 80;
constexpr int kPrompts[3] = {IDS_PROMPT_NAME, IDS_PROMPT_PHONE, IDS_PROMPT_BAUD};

HWND Preview(HWND dialog) { return GetDlgItem(dialog, IDC_FD_PREVIEW); }

LRESULT LineOf(HWND dialog, DWORD position) { return SendMessageA(Preview(dialog), EM_LINEFROMCHAR, position, 0); }

void ShowPrompt(HWND dialog) {
    char prompt[kPromptSize];
    LoadText(kPrompts[activeField], prompt, sizeof prompt);
    SetDlgItemTextA(dialog, IDC_FD_PROMPT, prompt);
}

// The edit control breaks lines at CR LF only.  The import ends a line at a
// lone LF or CR too, so the control is given every break as CR LF: it then
// shows exactly the lines the import splits, and its columns are theirs.
std::string WithCrLf(const char* text) {
    std::string out;
    out.reserve(std::strlen(text) + std::strlen(text) / 8);
    for (const char* p = text; *p; ++p) {
        if (*p == '\r' || *p == '\n') {
            out += "\r\n";
            if (p[0] == '\r' && p[1] == '\n') ++p;
        } else {
            out += *p;
        }
    }
    return out;
}

void OnInit(HWND dialog, const char* preview) {
    CheckRadioButton(dialog, IDC_FD_NAME, IDC_FD_BAUD, IDC_FD_NAME);
    activeField = 0;
    ShowPrompt(dialog);
    SetDlgItemTextA(dialog, IDC_FD_FILENAME, fileName);
    // Win32 edit controls keep their own text, so the preview is copied in.
    SetDlgItemTextA(dialog, IDC_FD_PREVIEW, WithCrLf(preview ? preview : "").c_str());
    SendMessageA(Preview(dialog), WM_SETFONT, reinterpret_cast<WPARAM>(GetStockObject(SYSTEM_FIXED_FONT)), FALSE);
    for (FieldSelectionPair& s : FieldSelections) s = {0, 0};
}

// Stores the preview's selection for the active field.  A selection over two
// lines is refused with a warning; the radio buttons then show the active field
// again and the command goes no further.
bool CaptureSelection(HWND dialog) {
    DWORD start = 0, end = 0;
    SendMessageA(Preview(dialog), EM_GETSEL, reinterpret_cast<WPARAM>(&start), reinterpret_cast<LPARAM>(&end));
    if (start == end) return true;
    if (LineOf(dialog, start) != LineOf(dialog, end)) {
        char caption[sizeof captionText], message[sizeof messageText];
        LoadText(IDS_FIELD_DEF_CAPTION, caption, sizeof caption);
        LoadText(IDS_SINGLE_LINE, message, sizeof message);
        ShowMessage(ToWindowRef(dialog), IDS_SINGLE_LINE, message, caption, kMbIconExclamation);
        CheckRadioButton(dialog, IDC_FD_NAME, IDC_FD_BAUD, IDC_FD_NAME + activeField);
        return false;
    }
    FieldSelections[activeField] = {static_cast<uint16_t>(start), static_cast<uint16_t>(end)};
    return true;
}

void OnFieldButton(HWND dialog, int field) {
    if (!CaptureSelection(dialog)) return;
    activeField = static_cast<uint8_t>(field);
    ShowPrompt(dialog);
    const FieldSelectionPair& s = FieldSelections[field];
    // Any stored selection is shown again, one starting at the first character too.
    if (s.start != s.end) {
        SendMessageA(Preview(dialog), EM_SETSEL, s.start, s.end);
        SendMessageA(Preview(dialog), EM_SCROLLCARET, 0, 0);
    } else {
        SendMessageA(Preview(dialog), EM_SETSEL, static_cast<WPARAM>(-1), 0);
    }
}

void ColumnAndLength(HWND dialog, const FieldSelectionPair& s, uint16_t* column, uint16_t* length) {
    LRESULT line = LineOf(dialog, s.start);
    LRESULT lineStart = SendMessageA(Preview(dialog), EM_LINEINDEX, static_cast<WPARAM>(line), 0);
    *column = static_cast<uint16_t>(s.start - lineStart);
    *length = static_cast<uint16_t>(s.end - s.start);
}

void OnOk(HWND dialog) {
    if (!CaptureSelection(dialog)) return;
    FieldDefinitionValues d;
    ColumnAndLength(dialog, FieldSelections[0], &d.nameColumn, &d.nameLength);
    ColumnAndLength(dialog, FieldSelections[1], &d.phoneColumn, &d.phoneLength);
    ColumnAndLength(dialog, FieldSelections[2], &d.baudColumn, &d.baudLength);
    FieldDefinition = d;
    fieldDefAccepted = 1;
    EndDialog(dialog, 1);
}

}  // namespace

void RunFieldDefinitionDialog(WindowRef owner, const char* preview) {
    DialogBoxParamA(appInstance, "Field_Def", AsHwnd(owner), FieldDefDlgProc, reinterpret_cast<LPARAM>(preview));
}

INT_PTR CALLBACK FieldDefDlgProc(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam) {
    switch (message) {
    case WM_INITDIALOG: OnInit(dialog, reinterpret_cast<const char*>(lParam)); return TRUE;
    case WM_COMMAND:
        switch (LOWORD(wParam)) {
        case IDC_FD_OK: OnOk(dialog); return TRUE;
        case IDC_FD_CANCEL:
        case IDCANCEL: EndDialog(dialog, 1); return TRUE;
        case IDC_FD_NAME:
        case IDC_FD_PHONE:
        case IDC_FD_BAUD: OnFieldButton(dialog, LOWORD(wParam) - IDC_FD_NAME); return TRUE;
        case IDC_FD_HELP: ShowHelpContext(kHelpContextFieldDef, dialog); return FALSE;
        default: return FALSE;
        }
    default: return FALSE;
    }
}
