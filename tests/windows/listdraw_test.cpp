// Item drawing checked by its pixels in a memory device context, the item size,
// the list font, and the view switches.
#include <cstring>

#include "resources/resource.h"
#include "tests/windows/shell_fixture.h"

namespace {

class EntryList : public ShellWindows {
protected:
    void SetUp() override {
        ShellWindows::SetUp();
        if (IsSkipped()) return;
        Load(3);
        // The lock only needs to cover the rename; it is released when SetUp returns, so each test
        // starts with the table unlocked.
        TableLock lock;
        std::strcpy(EntryAt(0)->name, "Al");
    }

    // Applies the same floor as the measure rule checked below: a line height under 16 is raised
    // to 16, so 13 gives 16 and 18 stays 18.
    int ItemHeight() const { return shellState.lineHeight >= 16 ? shellState.lineHeight : 16; }

    // Draws item 0 into the canvas as the list would ask for it.
    void Draw(PixelCanvas& canvas, UINT action, UINT state, int index = 0) {
        // Zero-initialised, so fields the drawer is not given here, such as itemData, read as 0.
        DRAWITEMSTRUCT request = {};
        request.CtlType = ODT_LISTBOX;
        request.CtlID = ID_ENTRYLIST;
        // The cast wraps -1 to the largest UINT, the value a list box passes when it has no items.
        request.itemID = static_cast<UINT>(index);
        request.itemAction = action;
        request.itemState = state;
        request.hwndItem = List();
        request.hDC = canvas.dc();
        // The item rectangle is the whole canvas, so every pixel read back belongs to the item.
        request.rcItem = {0, 0, canvas.width(), canvas.height()};
        DrawEntryItem(&request);
    }

    void SetBaud(uint8_t code) {
        TableLock lock;
        EntryAt(0)->baudCode = code;
    }
};

// The badge bitmap's own pixels, to compose what a badge must look like.
std::vector<uint32_t> BadgeSheet() {
    // 192 columns hold twelve 16-pixel tiles side by side (12 × 16 = 192). As the badge test reads
    // it, rows 0 to 15 hold the tile images and rows 16 to 31 their masks.
    std::vector<uint32_t> bits(192 * 32);
    BITMAPINFO info = {};
    info.bmiHeader.biSize = sizeof info.bmiHeader;
    info.bmiHeader.biWidth = 192;
    // A negative height makes GetDIBits return rows top-down, so row 0 of the vector is the
    // bitmap's top row.
    info.bmiHeader.biHeight = -32;
    info.bmiHeader.biPlanes = 1;
    info.bmiHeader.biBitCount = 32;
    HDC screen = GetDC(nullptr);
    GetDIBits(screen, shellState.badgeBitmap, 0, 32, bits.data(), &info, DIB_RGB_COLORS);
    ReleaseDC(nullptr, screen);
    // Clears the top byte so sheet words compare directly with the canvas pixels and SysPixel
    // values.
    for (auto& p : bits) p &= 0xFFFFFF;
    return bits;
}

// The 16×16 square at x = 2 must be the window colour ANDed with the code's mask and ORed with its
// image. A code of 12 or more has no tile, so that square must stay the plain window colour.
TEST_F(EntryList, BadgeIsTheMaskedTileOfTheBaudCode) {
    ASSERT_NE(shellState.badgeBitmap, nullptr);
    const std::vector<uint32_t> sheet = BadgeSheet();
    shellState.listHasFocus = 1;
    const uint32_t window = SysPixel(COLOR_WINDOW);
    // 0 and 11 are the first and last tiles; 12, 0x80 and 0xFF lie beyond the twelve tiles.
    for (int code : {0, 11, 12, 0x80, 0xFF}) {
        SCOPED_TRACE(code);
        SetBaud(static_cast<uint8_t>(code));
        PixelCanvas canvas(200, ItemHeight());
        // An odd colour no drawing produces, so any pixel the drawer leaves untouched counts as a
        // mismatch.
        canvas.Fill(RGB(1, 2, 3));
        Draw(canvas, ODA_DRAWENTIRE, 0);
        int mismatches = 0, opaque = 0;
        for (int y = 0; y < 16; ++y) {
            for (int x = 0; x < 16; ++x) {
                uint32_t expected = window;
                if (code < 12) {
                    // For code 11 the tile spans sheet columns 176 to 191, and its mask sits 16
                    // rows below the image.
                    uint32_t mask = sheet[(16 + y) * 192 + code * 16 + x];
                    uint32_t image = sheet[y * 192 + code * 16 + x];
                    expected = (window & mask) | image;
                    // A mask pixel of 0 lets the image cover the background; counting them keeps a
                    // blank tile from passing.
                    opaque += mask == 0;
                }
                mismatches += canvas.At(2 + x, y) != expected;
            }
        }
        EXPECT_EQ(mismatches, 0);
        if (code < 12) {
            EXPECT_GT(opaque, 100) << "the tile is all but empty";
        }
    }
}

// Counts only columns from fromX on; the callers pass 20 to skip the badge, which covers columns 2
// to 17.
int CountPixels(const PixelCanvas& c, uint32_t colour, int fromX = 0) {
    int n = 0;
    for (int y = 0; y < c.height(); ++y)
        for (int x = fromX; x < c.width(); ++x) n += c.At(x, y) == colour;
    return n;
}

// With the focus, a selected item is filled with the highlight and its text is drawn in the
// highlight-text colour. Without the focus, it only gets a highlight frame and its text keeps the
// list colour.
TEST_F(EntryList, SelectionIsFilledWithTheFocusAndFramedWithout) {
    const uint32_t highlight = SysPixel(COLOR_HIGHLIGHT), window = SysPixel(COLOR_WINDOW);
    const int h = ItemHeight(), w = 200;
    PixelCanvas canvas(w, h);

    shellState.listHasFocus = 1;
    canvas.Fill(GetSysColor(COLOR_WINDOW));
    Draw(canvas, ODA_SELECT, ODS_SELECTED);
    EXPECT_EQ(canvas.At(0, 0), highlight);
    EXPECT_EQ(canvas.At(w - 1, h - 1), highlight);
    EXPECT_EQ(canvas.At(w / 2, h / 2), highlight);
    EXPECT_GT(CountPixels(canvas, SysPixel(COLOR_HIGHLIGHTTEXT), 20), 0) << "no text in the highlight colour";

    shellState.listHasFocus = 0;
    canvas.Fill(GetSysColor(COLOR_WINDOW));
    Draw(canvas, ODA_SELECT, ODS_SELECTED);
    // The corners are taken at w-2 and h-2 because the unfocused frame ends one pixel inside the
    // item.
    for (auto [x, y] : {std::pair{0, 0}, {w - 2, 0}, {0, h - 2}, {w - 2, h - 2}, {w / 2, 0}})
        EXPECT_EQ(canvas.At(x, y), highlight) << x << "," << y;
    // The whole frame, also where the name's text stands: drawn after it.
    int gaps = 0;
    for (int x = 0; x <= w - 2; ++x) gaps += (canvas.At(x, 0) != highlight) + (canvas.At(x, h - 2) != highlight);
    for (int y = 0; y <= h - 2; ++y) gaps += (canvas.At(0, y) != highlight) + (canvas.At(w - 2, y) != highlight);
    EXPECT_EQ(gaps, 0);
    // The frame's right and bottom edges lie one pixel inside the item.
    EXPECT_EQ(canvas.At(w - 1, h / 2), window);
    EXPECT_EQ(canvas.At(w / 2, h - 1), window);
    EXPECT_EQ(canvas.At(w - 10, h / 2), window);
    // Counts pure black beyond the badge: the text must be drawn in the normal text colour, not
    // the highlight-text colour.
    EXPECT_GT(CountPixels(canvas, 0x000000, 20), 0) << "the text is not in the list's own colour";

    // Deselected without the focus: a frame of the window colour wipes it out.
    Draw(canvas, ODA_SELECT, 0);
    // Counting over the whole canvas also checks that the frame's four edges are gone.
    EXPECT_EQ(CountPixels(canvas, highlight), 0);
}

// Drawing the focus on and then off must restore exactly the earlier pixels, so the second draw
// undoes the first.
TEST_F(EntryList, FocusRectangleInvertsAndComesBackOff) {
    PixelCanvas canvas(200, ItemHeight());
    shellState.listHasFocus = 1;
    Draw(canvas, ODA_DRAWENTIRE, 0);
    const std::vector<uint32_t> before = canvas.Pixels();
    Draw(canvas, ODA_FOCUS, ODS_FOCUS);
    EXPECT_NE(canvas.Pixels(), before);
    Draw(canvas, ODA_FOCUS, 0);
    EXPECT_EQ(canvas.Pixels(), before);
}

TEST_F(EntryList, ItemsBeyondTheTableShowOnlyTheirBackground) {
    shellState.listHasFocus = 1;
    PixelCanvas canvas(200, ItemHeight());
    canvas.Fill(RGB(1, 2, 3));
    // Index 3 is one past the three loaded entries: the whole item is filled with the window
    // colour and nothing else is drawn.
    Draw(canvas, ODA_DRAWENTIRE, 0, 3);
    EXPECT_EQ(CountPixels(canvas, SysPixel(COLOR_WINDOW)), 200 * ItemHeight());

    canvas.Fill(RGB(1, 2, 3));
    Draw(canvas, ODA_DRAWENTIRE, 0, -1);  // the list's "no items"
    // No pixel may change, so the odd fill colour must still cover all 200 × height pixels.
    EXPECT_EQ(CountPixels(canvas, 0x010203), 200 * ItemHeight());
}

TEST_F(EntryList, DrawingInsideAnotherOperationsLockLeavesItsAddress) {
    // A message box shown while an operation holds the table lets the list repaint.
    PixelCanvas canvas(200, ItemHeight());
    // While someone else holds the lock, a draw must leave currentEntry as it found it. Once the
    // lock is free, the draw clears it again, as the null check after the second draw shows.
    LockTable();
    DirEntry* held = entryTable.currentEntry;
    Draw(canvas, ODA_DRAWENTIRE, 0);
    EXPECT_EQ(entryTable.currentEntry, held);
    UnlockTable();
    Draw(canvas, ODA_DRAWENTIRE, 0);
    EXPECT_EQ(entryTable.currentEntry, nullptr);
}

// First column, from `from` on, that holds a pixel of the text colour.
int FirstInk(const PixelCanvas& c, int from, int to) {
    // Scans column by column, stopping at `to` or the canvas edge. A pixel of 0 (black) counts as
    // ink, and -1 means no column had any.
    for (int x = from; x < to && x < c.width(); ++x)
        for (int y = 0; y < c.height(); ++y)
            if (c.At(x, y) == 0) return x;
    return -1;
}

// Every field is given a value so that each of the nine columns draws some text.
TEST_F(EntryList, LongViewDrawsNineColumnsAtDigitWidthSteps) {
    {
        TableLock lock;
        DirEntry& e = *EntryAt(0);
        std::strcpy(e.phone, "555");
        e.dataBitsCode = 3;  // 7-2-E
        e.stopBitsCode = 2;
        e.parityCode = 1;
        std::strcpy(e.lastCall, "990101");
        e.totalCalls = 65535;
        e.protocolCode = 200;  // outside the table: shows its number
        e.terminalCode = 3;
        std::strcpy(e.password, "pw");
        std::strcpy(e.script, "go.scr");
    }
    shellState.listHasFocus = 1;
    const int d = shellState.digitWidth;
    // 20 pixels for the badge and gap, then 120 digit widths, the right edge of the last column.
    PixelCanvas canvas(20 + 120 * d, ItemHeight());

    shellState.longView = 0;
    Draw(canvas, ODA_DRAWENTIRE, 0);
    EXPECT_EQ(FirstInk(canvas, 20 + 25 * d, canvas.width()), -1) << "the short view draws the name only";

    shellState.longView = 1;
    Draw(canvas, ODA_DRAWENTIRE, 0);
    // Column left edges in digit widths: ten edges bound nine columns, so column 1 runs from 20 +
    // 25d to 20 + 43d.
    const int lefts[] = {0, 25, 43, 49, 56, 63, 79, 88, 102, 120};
    for (int k = 0; k < 9; ++k) {
        int from = 20 + lefts[k] * d, to = 20 + lefts[k + 1] * d;
        SCOPED_TRACE(k);
        // The search starts 2 pixels before the edge, so text that begins left of its column is
        // found and fails EXPECT_GE.
        int ink = FirstInk(canvas, from - 2, to);
        EXPECT_GE(ink, from);
        EXPECT_LT(ink, from + d);
    }
}

TEST_F(EntryList, FontAndItemSizeComeFromTheListFont) {
    LOGFONTA font = {};
    ASSERT_TRUE(GetObjectA(shellState.entryFont, sizeof font, &font));
    HDC screen = GetDC(nullptr);
    int dpi = GetDeviceCaps(screen, LOGPIXELSY);
    ReleaseDC(nullptr, screen);
    // A negative lfHeight gives a character height. Nine points at 96 dpi is 9 × 96 / 72 = 12,
    // hence -12.
    EXPECT_EQ(font.lfHeight, -MulDiv(9, dpi, 72));
    if (dpi == 96) {
        EXPECT_EQ(font.lfHeight, -12);
    }
    EXPECT_EQ(font.lfWeight, 700);
    EXPECT_STREQ(font.lfFaceName, "MS Sans Serif");

    EXPECT_GT(shellState.digitWidth, 0);
    EXPECT_GE(shellState.emWidth, shellState.digitWidth);
    // The list box must already use the floored height that ItemHeight computes.
    EXPECT_EQ(SendMessageA(List(), LB_GETITEMHEIGHT, 0, 0), ItemHeight());

    // Fields in declaration order: CtlType, CtlID, itemID, itemWidth, itemHeight, itemData.
    MEASUREITEMSTRUCT measure = {ODT_LISTBOX, ID_ENTRYLIST, 0, 0, 0, 0};
    for (int16_t height : {13, 16, 18}) {
        shellState.lineHeight = height;
        MeasureEntryItem(&measure);
        EXPECT_EQ(measure.itemHeight, height < 16 ? 16u : UINT(height));
        // The width is 25 digit widths plus the 20-pixel badge area, whatever the line height.
        EXPECT_EQ(measure.itemWidth, UINT(25 * shellState.digitWidth + 20));
    }
    // A request for another control type and ID must come back with its width and height
    // untouched.
    MEASUREITEMSTRUCT other = {};
    other.CtlType = ODT_COMBOBOX;
    other.CtlID = 18;
    other.itemWidth = 7;
    other.itemHeight = 9;
    MeasureEntryItem(&other);
    EXPECT_EQ(other.itemWidth, 7u);
    EXPECT_EQ(other.itemHeight, 9u);
}

TEST_F(EntryList, ViewSwitchKeepsTheItemsAndDropsTheSelection) {
    // The list is emptied and the table released first, so that Load(40) builds a fresh 40-entry
    // table.
    ListReset(ToListRef(List()));
    ReleaseTable();
    Load(40);
    struct View {
        UINT command;
        DWORD style;
        int extentEms;
        int16_t flag;
    };
    // The long view is chosen twice: choosing the view already shown must still clear the
    // selection and scroll back to the top.
    for (const View& v : {View{IDM_VIEW_LONG, kLongViewStyle, 90, 1}, View{IDM_VIEW_LONG, kLongViewStyle, 90, 1},
                          View{IDM_VIEW_SHORT, kShortViewStyle, 25, 0}}) {
        SCOPED_TRACE(v.command);
        // Two items are selected and the list is scrolled to item 20 before each command, so that
        // the checks see the switch undo them.
        ListSetSel(ToListRef(List()), true, 3);
        ListSetSel(ToListRef(List()), true, 30);
        SendMessageA(List(), LB_SETTOPINDEX, 20, 0);
        SendMessageA(shellState.mainWindow, WM_COMMAND, v.command, 0);
        Pump();
        // Read again after the switch, which may leave a different list window in place.
        HWND list = List();
        ASSERT_NE(list, nullptr);
        EXPECT_EQ(shellState.longView, v.flag);
        EXPECT_EQ(SendMessageA(list, LB_GETCOUNT, 0, 0), 40);
        EXPECT_EQ(SendMessageA(list, LB_GETSELCOUNT, 0, 0), 0);
        EXPECT_EQ(SendMessageA(list, LB_GETTOPINDEX, 0, 0), 0);
        EXPECT_EQ(static_cast<DWORD>(GetWindowLongA(list, GWL_STYLE)), v.style);
        // A multi-column list keeps no horizontal extent; only the long view shows
        // one.  The short view's columns are as wide as an item, so names fit.
        RECT item;
        SendMessageA(list, LB_GETITEMRECT, 0, reinterpret_cast<LPARAM>(&item));
        if (v.flag == 1) {
            // 90 em widths plus the 20-pixel badge area.
            EXPECT_EQ(SendMessageA(list, LB_GETHORIZONTALEXTENT, 0, 0), v.extentEms * shellState.emWidth + 20);
        } else {
            EXPECT_EQ(item.right - item.left, 25 * shellState.digitWidth + 20);
        }
        EXPECT_EQ(GetDlgCtrlID(list), ID_ENTRYLIST);
        RECT client;
        GetClientRect(shellState.mainWindow, &client);
        // The list stops 23 pixels above the client bottom, where the status bar begins.
        EXPECT_EQ(ChildRect(list).bottom, client.bottom - 23);
    }
}

}  // namespace

namespace {

// The names are drawn as the chosen DOS code page reads their bytes: 0x82 is
// é in code page 437, as 0xE9 is in 1252; drawn as 1252, 0x82 would be ‚.
TEST_F(EntryList, NamesAreDrawnInTheChosenCodePage) {
    shellState.listHasFocus = 1;
    // Restores CP437 after each draw, so the next call and later tests start from the default code
    // page.
    auto drawn = [&](const char* name, CodePage cp) {
        {
            TableLock lock;
            std::strcpy(EntryAt(0)->name, name);
        }
        shellState.codePage = cp;
        PixelCanvas canvas(200, ItemHeight());
        canvas.Fill(GetSysColor(COLOR_WINDOW));
        Draw(canvas, ODA_DRAWENTIRE, 0);
        shellState.codePage = CodePage::Cp437;
        return canvas.Pixels();
    };
    // Bytes read through their own code page must give pixel-for-pixel the same item.
    EXPECT_EQ(drawn("Caf\x82 M\x81ller", CodePage::Cp437), drawn("Caf\xE9 M\xFCller", CodePage::Cp1252));
    // The same DOS bytes read as 1252 must draw different glyphs.
    EXPECT_NE(drawn("Caf\x82 M\x81ller", CodePage::Cp437), drawn("Caf\x82 M\x81ller", CodePage::Cp1252));
}

}  // namespace
