// Everything the desktop program's shell keeps while it runs, in one place:
// the windows it made, the list font's measures, what the View menu chose, the
// open dialogs' working state and the settings kept between runs.  Every unit
// of shell/ reads and writes it here rather than in globals of its own, so no
// unit depends on another only for the data it defines.
#pragma once

#include <windows.h>
#include <commdlg.h>

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "model/codepage.h"
#include "model/direntry.h"
#include "pipeline/convert.h"

// A file the File menu offers to open again, with the type it was read or
// written as (1-based, as the Open dialog lists them).
struct RecentFile {
    std::string path;  // UTF-8
    uint32_t type;
};
constexpr size_t kRecentFiles = 4;

// Character positions in the Field Definition preview (CR LF counted as two),
// as the edit control reports them; a pair of zeros stores nothing.
struct FieldSelectionPair {
    uint16_t start;
    uint16_t end;
};

struct ShellState {
    // ---- The windows and resources made at start-up
    HINSTANCE appInstance = nullptr;
    HWND mainWindow = nullptr;
    HWND statusBar = nullptr;
    HWND columnHeader = nullptr;  // the long view's column titles, hidden in the short view
    HACCEL accelTable = nullptr;
    HBITMAP badgeBitmap = nullptr;
    char parityNames[5][32] = {};
    char entriesLabel[32] = {};

    // ---- The entry list's font and its measures, in pixels
    HFONT entryFont = nullptr;
    int16_t digitWidth = 0;
    int16_t emWidth = 0;
    int16_t lineHeight = 0;

    // ---- The status bar's pens and font, made with the bar
    HPEN shadowPen = nullptr;
    HPEN highlightPen = nullptr;
    HFONT statusFont = nullptr;
    int statusTextHeight = 0;

    // ---- What the window shows
    bool longView = false;                // the long view (one entry per row) rather than the short
    bool listHasFocus = false;            // selected items are then filled, otherwise framed
    CodePage codePage = CodePage::Cp437;  // of the record texts, drawn and edited
    bool showPasswords = false;           // the long view shows passwords, not bullets
    // Pixels per logical inch the window is drawn for; 0 until start-up asks
    // the screen (a test may set it first).
    int dpi = 0;
    // The long view's list as it scrolls sideways, for its column titles.
    WNDPROC listProc = nullptr;
    int headerScroll = 0;
    // The titles' font, made for the DPI it was made at.
    HFONT titleFont = nullptr;
    int titleFontDpi = 0;

    // ---- File commands
    // The type chosen last in either dialog (1-based), offered first the next time.
    uint32_t filterIndex = 0;
    // One request record for both dialogs, and the name they fill in (wide,
    // so that any file name can be chosen; fileName keeps it as UTF-8).
    OPENFILENAMEW fileDialog = {};
    wchar_t dialogFile[MAX_PATH] = {};
    // The list the table was last read from (one of today's lists), with the
    // records it became.  While the table holds exactly those records, Save
    // As converts from the list itself: what the records could not hold (an
    // address too long for the phone field, a connection DOS cannot dial) is
    // then not lost in the file saved.
    dialmorph::Entries openedList;
    std::vector<DirEntry> openedRecords;

    // ---- The Entry Data dialog while it is open
    // What each text control showed when it opened: a field the user did not
    // touch keeps its bytes exactly, whatever the code page makes of them.
    std::wstring shownTexts[5];

    // ---- The Field Definition dialog while it is open
    // The field the current selection is meant for: 0 name, 1 phone, 2 baud rate.
    uint8_t activeField = 0;
    // The last one-line selection made for each field, in that order.
    FieldSelectionPair FieldSelections[3] = {};

    // ---- Kept between runs
    // Where the settings live under HKEY_CURRENT_USER; empty keeps none (the
    // program sets it, tests leave it empty or use their own key).
    std::wstring settingsKey;
    // Newest first, at most kRecentFiles.
    std::vector<RecentFile> recentFiles;
};
extern ShellState shellState;

// `pixels` at 96 DPI, scaled to the window's DPI.
int Scaled(int pixels);

// The entry list as a window (the table keeps it as an opaque ListRef).
HWND EntryListWindow();
void SetEntryListWindow(HWND list);
