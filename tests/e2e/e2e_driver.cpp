// Drives dialmorph.exe from outside, as a user would: it starts the program,
// picks commands from its menus, fills in the common Open and Save As dialogs
// and the Field Definition dialog, and checks the bytes of the files written.
//
//   e2e_driver scenario NAME FIXTURES OUTDIR
//   e2e_driver bench FIXTURES OUTDIR RUNS
//
// FIXTURES and OUTDIR may be Unix paths; Wine reaches them as Z:\...
#include <windows.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <functional>
#include <iterator>
#include <string>
#include <vector>

namespace {

constexpr int kTimeoutMs = 20000;
constexpr int kFileNameEdit = 0x47C;
constexpr int kFileTypeCombo = 0x470;
constexpr UINT kOpen = 101, kSaveAs = 102, kCopy = 202, kPaste = 203, kShortView = 401, kLongView = 402;
constexpr UINT kRecent1 = 111;
constexpr int kEntryListId = 1;

int failures = 0;

void Fail(const std::string& what) {
    std::fprintf(stderr, "FAILED: %s\n", what.c_str());
    ++failures;
}

void Check(bool ok, const std::string& what) {
    if (!ok) Fail(what);
}

// "/tmp/x" -> "Z:\tmp\x"; Windows paths stay as they are.
std::string WinPath(std::string path) {
    if (!path.empty() && path[0] == '/') path = "Z:" + path;
    std::replace(path.begin(), path.end(), '/', '\\');
    return path;
}

std::string Join(const std::string& dir, const std::string& name) {
    return dir.empty() || dir.back() == '\\' ? dir + name : dir + "\\" + name;
}

std::vector<unsigned char> ReadAll(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

bool WaitFor(const std::function<bool()>& done, int timeoutMs = kTimeoutMs) {
    for (int waited = 0; waited < timeoutMs; waited += 20) {
        if (done()) return true;
        Sleep(20);
    }
    return done();
}

std::string ClassOf(HWND w) {
    char cls[64] = {};
    GetClassNameA(w, cls, sizeof cls);
    return cls;
}

std::string TextOf(HWND w) {
    char text[512] = {};
    SendMessageTimeoutA(w, WM_GETTEXT, sizeof text, reinterpret_cast<LPARAM>(text), SMTO_ABORTIFHUNG, 5000, nullptr);
    return text;
}

// Visible top-level windows of one process with the given class.
std::vector<HWND> WindowsOf(DWORD pid, const char* cls) {
    struct Search {
        DWORD pid;
        const char* cls;
        std::vector<HWND> found;
    } s{pid, cls, {}};
    EnumWindows(
        [](HWND w, LPARAM p) -> BOOL {
            auto* s = reinterpret_cast<Search*>(p);
            DWORD owner = 0;
            GetWindowThreadProcessId(w, &owner);
            if (owner == s->pid && IsWindowVisible(w) && ClassOf(w) == s->cls) s->found.push_back(w);
            return TRUE;
        },
        reinterpret_cast<LPARAM>(&s));
    return s.found;
}

class Program {
public:
    explicit Program(const std::string& name) : name_(name) {}
    ~Program() { Quit(); }

    bool Start(const std::string& argument = "") {
        char exe[MAX_PATH];
        GetModuleFileNameA(nullptr, exe, sizeof exe);
        std::string path = exe;
        path = path.substr(0, path.find_last_of('\\') + 1) + "dialmorph.exe";
        STARTUPINFOA si = {};
        si.cb = sizeof si;
        std::string command = "\"" + path + "\"";
        if (!argument.empty()) command += " \"" + argument + "\"";
        if (!CreateProcessA(path.c_str(), command.data(), nullptr, nullptr, FALSE, 0, nullptr, nullptr, &si, &pi_)) {
            Fail(name_ + ": cannot start " + path);
            return false;
        }
        WaitForInputIdle(pi_.hProcess, kTimeoutMs);
        if (!WaitFor([&] {
                auto w = WindowsOf(pi_.dwProcessId, "ZOLKMainWClass");
                main_ = w.empty() ? nullptr : w[0];
                return main_ && List();
            })) {
            Fail(name_ + ": no main window with its entry list");
            return false;
        }
        return true;
    }

    void Quit() {
        if (!pi_.hProcess) return;
        if (main_ && IsWindow(main_)) PostMessageA(main_, WM_CLOSE, 0, 0);
        if (WaitForSingleObject(pi_.hProcess, 10000) != WAIT_OBJECT_0) {
            Fail(name_ + ": did not end after WM_CLOSE");
            TerminateProcess(pi_.hProcess, 1);
        }
        CloseHandle(pi_.hProcess);
        CloseHandle(pi_.hThread);
        pi_ = {};
    }

    std::string Title() const { return TextOf(main_); }
    DWORD Pid() const { return pi_.dwProcessId; }

    bool Running() const { return pi_.hProcess && WaitForSingleObject(pi_.hProcess, 0) == WAIT_TIMEOUT; }
    HWND Main() const { return main_; }
    HWND List() const { return GetDlgItem(main_, kEntryListId); }

    // Picks a menu command from the menu bar with the keyboard, as Alt+F, O
    // does: the menu opens (and greys what the program's state does not allow)
    // and the item's mnemonic chooses it.
    void Menu(UINT command) {
        struct Keys {
            UINT command;
            char popup, item;
        };
        static const Keys keys[] = {{kOpen, 'f', 'o'},   {kSaveAs, 'f', 'a'},    {kCopy, 'e', 'c'},
                                    {kPaste, 'e', 'p'},  {kShortView, 'v', 's'}, {kLongView, 'v', 'l'},
                                    {kRecent1, 'f', '1'}};
        for (const Keys& k : keys)
            if (k.command == command) {
                PostMessageA(main_, WM_SYSCOMMAND, SC_KEYMENU, k.popup);
                // The item's key only counts once its popup is open.
                if (!WaitFor([&] { return !WindowsOf(pi_.dwProcessId, "#32768").empty(); }))
                    return Fail(name_ + ": the menu did not open");
                PostMessageA(main_, WM_CHAR, static_cast<WPARAM>(k.item), 0);
                return;
            }
        Fail(name_ + ": no keys for command " + std::to_string(command));
    }
    std::vector<HWND> Windows(const char* cls) const { return WindowsOf(pi_.dwProcessId, cls); }
    void CloseMenus() {
        for (int i = 0; i < 3 && !Windows("#32768").empty(); ++i) {
            PostMessageA(main_, WM_KEYDOWN, VK_ESCAPE, 0);
            Sleep(200);
        }
        Check(Windows("#32768").empty(), name_ + ": a menu stayed open");
    }
    // Waits until the program has handled everything it was sent and sits idle.
    void Settle() {
        Sleep(100);
        WaitForInputIdle(pi_.hProcess, kTimeoutMs);
        Send(main_, WM_NULL);
    }
    LRESULT Send(HWND w, UINT message, WPARAM wParam = 0, LPARAM lParam = 0) {
        DWORD_PTR result = 0;
        if (!SendMessageTimeoutA(w, message, wParam, lParam, SMTO_NORMAL, kTimeoutMs, &result))
            Fail(name_ + ": no answer to message " + std::to_string(message));
        return static_cast<LRESULT>(result);
    }
    int ListCount() { return static_cast<int>(Send(List(), LB_GETCOUNT)); }

    // The next visible dialog of this program (class #32770) with the caption, or any.
    HWND WaitForDialog(const std::string& caption = "", int timeoutMs = kTimeoutMs) {
        HWND found = nullptr;
        WaitFor(
            [&] {
                for (HWND w : WindowsOf(pi_.dwProcessId, "#32770"))
                    if (caption.empty() || TextOf(w) == caption) {
                        found = w;
                        return true;
                    }
                return false;
            },
            timeoutMs);
        if (!found) Fail(name_ + ": no dialog \"" + caption + "\"");
        return found;
    }
    bool WaitForNoDialog() {
        bool gone = WaitFor([&] { return WindowsOf(pi_.dwProcessId, "#32770").empty(); });
        if (!gone) Fail(name_ + ": a dialog stayed open");
        return gone;
    }

    // Fills in the common Open or Save As dialog: the file type (1-based), the
    // name, then OK.
    bool ChooseFile(UINT command, const std::string& path, int type) {
        Menu(command);
        HWND dialog = WaitForDialog();
        if (!dialog) return false;
        if (type > 0) {
            HWND types = GetDlgItem(dialog, kFileTypeCombo);
            Send(types, CB_SETCURSEL, static_cast<WPARAM>(type - 1));
            Send(dialog, WM_COMMAND, MAKEWPARAM(kFileTypeCombo, CBN_SELENDOK), reinterpret_cast<LPARAM>(types));
        }
        HWND name = GetDlgItem(dialog, kFileNameEdit);
        Send(name, WM_SETTEXT, 0, reinterpret_cast<LPARAM>(path.c_str()));
        PostMessageA(dialog, WM_COMMAND, IDOK, 0);
        return WaitFor([&] { return !IsWindow(dialog) || !IsWindowVisible(dialog); });
    }

    // The type the common dialog shows selected when it opens (1-based), then Cancel.
    int PeekFileType(UINT command, std::string* shownName = nullptr) {
        Menu(command);
        HWND dialog = WaitForDialog();
        if (!dialog) return 0;
        int type = static_cast<int>(Send(GetDlgItem(dialog, kFileTypeCombo), CB_GETCURSEL)) + 1;
        if (shownName) *shownName = TextOf(GetDlgItem(dialog, kFileNameEdit));
        PostMessageA(dialog, WM_COMMAND, IDCANCEL, 0);
        WaitFor([&] { return !IsWindow(dialog); });
        return type;
    }

    // Text of the message box that shows up, which is then answered with OK.
    std::string AnswerMessage(std::string* caption = nullptr) {
        HWND box = WaitForDialog();
        if (!box) return "";
        if (caption) *caption = TextOf(box);
        std::string text = TextOf(GetDlgItem(box, 0xFFFF));
        PostMessageA(box, WM_COMMAND, IDOK, 0);
        WaitFor([&] { return !IsWindow(box); });
        return text;
    }

    bool WaitForCount(int count) {
        bool ok = WaitFor([&] { return ListCount() == count; });
        if (!ok) Fail(name_ + ": list holds " + std::to_string(ListCount()) + " items, not " + std::to_string(count));
        return ok;
    }

private:
    std::string name_;
    PROCESS_INFORMATION pi_ = {};
    HWND main_ = nullptr;
};

bool SameBytes(const std::string& written, const std::string& expected) {
    auto a = ReadAll(written), b = ReadAll(expected);
    if (a == b) return true;
    size_t at = 0;
    while (at < a.size() && at < b.size() && a[at] == b[at]) ++at;
    Fail(written + " differs from " + expected + " at byte " + std::to_string(at) + " (sizes " +
         std::to_string(a.size()) + " and " + std::to_string(b.size()) + ")");
    return false;
}

// Waits until the program has written the file and closed it.
bool WaitForFile(const std::string& path) {
    bool ok = WaitFor([&] {
        HANDLE h = CreateFileA(path.c_str(), GENERIC_READ, 0, nullptr, OPEN_EXISTING, 0, nullptr);
        if (h == INVALID_HANDLE_VALUE) return false;
        CloseHandle(h);
        return true;
    });
    if (!ok) Fail("no file " + path);
    return ok;
}

struct Paths {
    std::string fixtures, out;
    std::string In(const char* name) const { return Join(fixtures, name); }
    std::string Out(const char* name) const {
        std::string p = Join(out, name);
        DeleteFileA(p.c_str());
        return p;
    }
};

}  // namespace

namespace {

// A Telix directory opened with the Open dialog, saved as Procomm Plus.
void OpenTelixSaveProcommPlus(const Paths& p) {
    Program app("dialmorph");
    if (!app.Start()) return;
    std::string in = p.In("e2e_three.fon"), out = p.Out("E2E_ONE.DIR");
    if (!app.ChooseFile(kOpen, in, 3) || !app.WaitForCount(3)) return;
    // Save As opens on the type and the path of the file just opened.
    std::string shown;
    Check(app.PeekFileType(kSaveAs, &shown) == 3, "Save As does not start on Telix");
    // (Wine's dialog opens in the file's folder and shows the name alone.)
    Check(shown == in || shown == "e2e_three.fon",
          "Save As does not start with the opened file but with \"" + shown + "\"");
    if (!app.ChooseFile(kSaveAs, out, 2)) return;
    app.ListCount();  // answered once the writer is done
    if (WaitForFile(out)) SameBytes(out, p.In("e2e_three_expected.dir"));
}

// A text file imported through the Field Definition dialog, saved as Telix.
void ImportTextSaveTelix(const Paths& p) {
    Program app("dialmorph");
    if (!app.Start()) return;
    std::string out = p.Out("E2E_TWO.FON");
    if (!app.ChooseFile(kOpen, p.In("e2e_list.txt"), 4)) return;
    HWND dialog = app.WaitForDialog("Text File Field Definition");
    if (!dialog) return;
    HWND preview = GetDlgItem(dialog, 57);
    // Line 1: the name in characters 0-19, the phone in 20-32; line 3: the baud rate in 33-37.
    app.Send(preview, EM_SETSEL, 0, 20);
    app.Send(GetDlgItem(dialog, 55), BM_CLICK);
    app.Send(preview, EM_SETSEL, 20, 33);
    app.Send(GetDlgItem(dialog, 56), BM_CLICK);
    app.Send(preview, EM_SETSEL, 78 + 33, 78 + 38);
    PostMessageA(dialog, WM_COMMAND, 51, 0);
    if (!app.WaitForCount(3)) return;
    // The text type has no writer: Save As offers Telix instead.
    Check(app.PeekFileType(kSaveAs) == 3, "Save As after an import does not start on Telix");
    if (!app.ChooseFile(kSaveAs, out, 0)) return;
    app.ListCount();
    Check(app.Running(), "the program ended after Save As");
    if (WaitForFile(out)) SameBytes(out, p.In("e2e_list_expected.fon"));
}

// Entries copied in one running program and pasted in another.
void CopyBetweenTwoPrograms(const Paths& p) {
    Program first("first"), second("second");
    if (!first.Start() || !second.Start()) return;
    std::string in = p.In("e2e_three.fon"), out = p.Out("E2E_THREE.FON");
    if (!first.ChooseFile(kOpen, in, 3) || !first.WaitForCount(3)) return;
    if (!second.ChooseFile(kOpen, in, 3) || !second.WaitForCount(3)) return;
    if (OpenClipboard(nullptr)) {
        EmptyClipboard();
        CloseClipboard();
    }
    first.Send(first.List(), LB_SETSEL, TRUE, 0);
    first.Send(first.List(), LB_SETSEL, TRUE, 2);
    first.Menu(kCopy);
    UINT records = RegisterClipboardFormatA("ZOLK");
    if (!WaitFor([&] { return IsClipboardFormatAvailable(records) != 0; }))
        return Fail("Copy put nothing on the clipboard");
    first.Settle();
    // Pasted behind the last selected entry.
    second.Send(second.List(), LB_SETSEL, TRUE, 1);
    second.Menu(kPaste);
    if (!second.WaitForCount(5)) return;
    Check(first.ListCount() == 3, "Copy changed the first program's list");
    if (!second.ChooseFile(kSaveAs, out, 3)) return;
    second.ListCount();
    if (WaitForFile(out)) SameBytes(out, p.In("e2e_pasted_expected.fon"));
}

// A Procomm Plus file opened as a Procomm directory: refused, and the list is empty.
void WrongTypeEmptiesTheList(const Paths& p) {
    Program app("dialmorph");
    if (!app.Start()) return;
    if (!app.ChooseFile(kOpen, p.In("e2e_three.fon"), 3) || !app.WaitForCount(3)) return;
    if (!app.ChooseFile(kOpen, p.In("e2e_three_expected.dir"), 1)) return;
    std::string caption;
    std::string text = app.AnswerMessage(&caption);
    Check(text == "File is the wrong size", "message \"" + text + "\"");
    Check(caption == "Read Procomm File", "caption \"" + caption + "\"");
    Check(app.ListCount() == 0, "the list still holds items");
    // No directory is loaded now: Save As is greyed, and choosing it does nothing.
    app.Menu(kSaveAs);
    Sleep(1500);
    Check(app.Windows("#32770").empty(), "Save As ran without a directory");
    app.CloseMenus();
}

// An entry edited in the Entry Data dialog, opened by a double-click on it.
void EditByDoubleClick(const Paths& p) {
    Program app("dialmorph");
    if (!app.Start()) return;
    std::string out = p.Out("E2E_EDITED.FON");
    if (!app.ChooseFile(kOpen, p.In("e2e_three.fon"), 3) || !app.WaitForCount(3)) return;
    // The first item sits at the list's top left corner; the pointer goes
    // there too, where the program looks for the click.
    const LPARAM at = MAKELPARAM(8, 4);
    POINT screen = {8, 4}, pointer;
    ClientToScreen(app.List(), &screen);
    GetCursorPos(&pointer);
    SetCursorPos(screen.x, screen.y);
    PostMessageA(app.List(), WM_LBUTTONDOWN, MK_LBUTTON, at);
    PostMessageA(app.List(), WM_LBUTTONUP, 0, at);
    PostMessageA(app.List(), WM_LBUTTONDBLCLK, MK_LBUTTON, at);
    PostMessageA(app.List(), WM_LBUTTONUP, 0, at);
    HWND dialog = app.WaitForDialog("Entry Data");
    // Without a window manager the pointer decides which window has the keyboard.
    SetCursorPos(pointer.x, pointer.y);
    if (!dialog) return;
    Check(TextOf(GetDlgItem(dialog, 13)) == "Alpha BBS", "the dialog shows another entry");
    app.Send(GetDlgItem(dialog, 13), WM_SETTEXT, 0, reinterpret_cast<LPARAM>("Alpha Edited"));
    app.Send(GetDlgItem(dialog, 23), WM_SETTEXT, 0, reinterpret_cast<LPARAM>("77"));
    PostMessageA(dialog, WM_COMMAND, 10, 0);
    if (!app.WaitForNoDialog()) return;
    if (!app.ChooseFile(kSaveAs, out, 3)) return;
    app.ListCount();
    if (WaitForFile(out)) SameBytes(out, p.In("e2e_edited_expected.fon"));
}

// The settings the program keeps between runs, forgotten before a scenario so
// that each starts as a first run does.
void ForgetSettings() { RegDeleteTreeA(HKEY_CURRENT_USER, "Software\\Dialmorph"); }

// A file named on the command line opens at start (a file association does
// this); the title names it; Save As adds the extension of the chosen type to
// a name typed without one, and changing the type changes the name shown.
void OpenFromTheCommandLine(const Paths& p) {
    ForgetSettings();
    Program app("dialmorph");
    if (!app.Start(p.In("e2e_three.fon"))) return;
    if (!app.WaitForCount(3)) return;
    Check(app.Title() == "e2e_three.fon - Dialmorph", "title \"" + app.Title() + "\"");

    app.Menu(kSaveAs);
    HWND dialog = app.WaitForDialog();
    if (!dialog) return;
    HWND name = GetDlgItem(dialog, kFileNameEdit);
    app.Send(name, WM_SETTEXT, 0, reinterpret_cast<LPARAM>("E2E_TYPE.FON"));
    HWND types = GetDlgItem(dialog, kFileTypeCombo);
    app.Send(types, CB_SETCURSEL, 1);
    app.Send(dialog, WM_COMMAND, MAKEWPARAM(kFileTypeCombo, CBN_SELENDOK), reinterpret_cast<LPARAM>(types));
    Check(TextOf(name) == "E2E_TYPE.DIR", "the type change left the name \"" + TextOf(name) + "\"");
    std::string bare = p.Out("E2E_BARE"), withType = p.Out("E2E_BARE.DIR");
    app.Send(name, WM_SETTEXT, 0, reinterpret_cast<LPARAM>(bare.c_str()));
    PostMessageA(dialog, WM_COMMAND, IDOK, 0);
    WaitFor([&] { return !IsWindow(dialog); });
    app.ListCount();
    if (WaitForFile(withType)) SameBytes(withType, p.In("e2e_three_expected.dir"));
    Check(GetFileAttributesA(bare.c_str()) == INVALID_FILE_ATTRIBUTES, "a file without extension was written");
    // (Wine's dialog adds the extension in lower case.)
    Check(lstrcmpiA(app.Title().c_str(), "E2E_BARE.DIR - Dialmorph") == 0,
          "title after Save As \"" + app.Title() + "\"");
}

// The window's place and size, the view and the recent files come back in the
// next run; a recent file reopens from the File menu.
void SettingsKeptBetweenRuns(const Paths& p) {
    ForgetSettings();
    RECT placed = {};
    {
        Program app("first run");
        if (!app.Start()) return;
        if (!app.ChooseFile(kOpen, p.In("e2e_three.fon"), 3) || !app.WaitForCount(3)) return;
        app.Menu(kLongView);
        WaitFor([&] { return (GetWindowLongA(app.List(), GWL_STYLE) & WS_VSCROLL) != 0; });
        SetWindowPos(app.Main(), nullptr, 40, 50, 640, 420, SWP_NOZORDER | SWP_NOACTIVATE);
        app.Settle();
        GetWindowRect(app.Main(), &placed);
    }
    Program app("second run");
    if (!app.Start()) return;
    Check(app.ListCount() == 0, "the second run opened a file by itself");
    RECT now;
    GetWindowRect(app.Main(), &now);
    Check(now.left == placed.left && now.top == placed.top && now.right == placed.right && now.bottom == placed.bottom,
          "the window did not come back where it was");
    Check((GetWindowLongA(app.List(), GWL_STYLE) & WS_VSCROLL) != 0, "the long view was not kept");
    // Alt+F, 1: the first recent file, from the menu as the user picks it.
    app.Menu(kRecent1);
    if (!app.WaitForCount(3)) return;
    Check(app.Title() == "e2e_three.fon - Dialmorph", "title \"" + app.Title() + "\"");
    ForgetSettings();
}

bool RunScenario(const std::string& name, const Paths& p) {
    if (name == "open-telix-save-procommplus")
        OpenTelixSaveProcommPlus(p);
    else if (name == "import-text-save-telix")
        ImportTextSaveTelix(p);
    else if (name == "copy-between-two-programs")
        CopyBetweenTwoPrograms(p);
    else if (name == "wrong-type-empties-the-list")
        WrongTypeEmptiesTheList(p);
    else if (name == "edit-by-double-click")
        EditByDoubleClick(p);
    else if (name == "open-from-the-command-line")
        OpenFromTheCommandLine(p);
    else if (name == "settings-kept-between-runs")
        SettingsKeptBetweenRuns(p);
    else
        return false;
    return true;
}

// ---- Benchmark: a directory of 32,767 entries, opened and shown in both views.

void WriteBigTelix(const std::string& path) {
    std::vector<unsigned char> f(64 + 32767 * 86, 0);
    const unsigned char header[] = {0x1A, 0x29, 0x2B, 0x2E, 1, 0, 0xFF, 0x7F};
    std::memcpy(f.data(), header, sizeof header);
    for (int i = 0; i < 32767; ++i) {
        unsigned char* e = f.data() + 64 + i * 86;
        std::snprintf(reinterpret_cast<char*>(e), 25, "Board %05d", (i * 7919) % 32767);
        std::snprintf(reinterpret_cast<char*>(e + 25), 17, "555-%04d", i % 10000);
        e[42] = static_cast<unsigned char>(i % 9);
        e[44] = 8;
        e[45] = 1;
        std::memcpy(e + 58, "031594", 6);
        e[67] = 'Z';
        e[71] = 1;
    }
    std::ofstream(path, std::ios::binary)
        .write(reinterpret_cast<const char*>(f.data()), static_cast<std::streamsize>(f.size()));
}

// A text list of `count` lines: the name in columns 0 to 10.
void WriteBigText(const std::string& path, int count) {
    std::string text;
    char line[64];
    for (int i = 0; i < count; ++i) {
        std::snprintf(line, sizeof line, "Board %05d  555-%04d  %d\r\n", (i * 7919) % 100000, i % 10000,
                      i % 2 ? 9600 : 2400);
        text += line;
    }
    text.resize(text.size() - 2);  // no final line break: no empty last entry
    std::ofstream(path, std::ios::binary).write(text.data(), static_cast<std::streamsize>(text.size()));
}

double Ms(std::chrono::steady_clock::time_point since) {
    return std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - since).count();
}

double Median(std::vector<double> v) {
    std::sort(v.begin(), v.end());
    return v.empty() ? 0 : v.size() % 2 ? v[v.size() / 2] : (v[v.size() / 2 - 1] + v[v.size() / 2]) / 2;
}

std::string List(const std::vector<double>& v) {
    std::string s;
    for (double x : v) s += (s.empty() ? "" : " ") + std::to_string(static_cast<int>(x + 0.5));
    return s;
}

// Waits until the list has painted everything it was asked to.
void WaitPainted(Program& app) {
    WaitFor([&] {
        app.Send(app.List(), WM_NULL);
        return !GetUpdateRect(app.List(), nullptr, FALSE);
    });
}

void RunBenchmark(const Paths& p, int runs) {
    std::string big = p.Out("BIG.FON");
    WriteBigTelix(big);
    Program app("dialmorph");
    if (!app.Start()) return;
    // Without a window manager the keyboard goes where the pointer is: over the
    // program, so that its menus open from the keys.
    RECT main;
    GetWindowRect(app.Main(), &main);
    SetCursorPos((main.left + main.right) / 2, (main.top + main.bottom) / 2);
    std::vector<double> open, small, toLong, toShort;
    // From the dialog's OK until the list holds `count` items and has painted.
    auto timedOpen = [&](const std::string& path, int count) -> double {
        app.Menu(kOpen);
        HWND dialog = app.WaitForDialog();
        if (!dialog) return -1;
        HWND types = GetDlgItem(dialog, kFileTypeCombo);
        app.Send(types, CB_SETCURSEL, 2);
        app.Send(dialog, WM_COMMAND, MAKEWPARAM(kFileTypeCombo, CBN_SELENDOK), reinterpret_cast<LPARAM>(types));
        app.Send(GetDlgItem(dialog, kFileNameEdit), WM_SETTEXT, 0, reinterpret_cast<LPARAM>(path.c_str()));
        auto start = std::chrono::steady_clock::now();
        PostMessageA(dialog, WM_COMMAND, IDOK, 0);
        if (!WaitFor([&] { return app.ListCount() == count; }, 120000)) return -1;
        WaitPainted(app);
        return Ms(start);
    };
    for (int run = 0; run < runs; ++run) {
        // The same steps on a three-entry file: what the dialog and the program take anyway.
        small.push_back(timedOpen(p.In("e2e_three.fon"), 3));
        open.push_back(timedOpen(big, 32767));
        if (open.back() < 0) return Fail("the big file did not load");

        auto start = std::chrono::steady_clock::now();
        app.Send(app.Main(), WM_COMMAND, kLongView);
        WaitPainted(app);
        toLong.push_back(Ms(start));
        Check(app.ListCount() == 32767, "the long view lost items");

        start = std::chrono::steady_clock::now();
        app.Send(app.Main(), WM_COMMAND, kShortView);
        WaitPainted(app);
        toShort.push_back(Ms(start));
    }
    // A text list of 70,000 lines, beyond what a 16-bit index reaches: from the
    // Field Definition dialog's OK until the list holds every entry and has
    // painted, then the view switches.
    std::string bigText = p.Out("BIG.TXT");
    constexpr int kTextLines = 70000;
    WriteBigText(bigText, kTextLines);
    std::vector<double> import, textLong, textShort;
    for (int run = 0; run < runs; ++run) {
        app.Menu(kOpen);
        HWND dialog = app.WaitForDialog();
        if (!dialog) return;
        HWND types = GetDlgItem(dialog, kFileTypeCombo);
        app.Send(types, CB_SETCURSEL, 3);
        app.Send(dialog, WM_COMMAND, MAKEWPARAM(kFileTypeCombo, CBN_SELENDOK), reinterpret_cast<LPARAM>(types));
        app.Send(GetDlgItem(dialog, kFileNameEdit), WM_SETTEXT, 0, reinterpret_cast<LPARAM>(bigText.c_str()));
        PostMessageA(dialog, WM_COMMAND, IDOK, 0);
        HWND fields = app.WaitForDialog("Text File Field Definition");
        if (!fields) return;
        app.Send(GetDlgItem(fields, 57), EM_SETSEL, 0, 11);
        auto start = std::chrono::steady_clock::now();
        PostMessageA(fields, WM_COMMAND, 51, 0);
        if (!WaitFor([&] { return app.ListCount() == kTextLines; }, 120000)) return Fail("the text list did not load");
        WaitPainted(app);
        import.push_back(Ms(start));

        start = std::chrono::steady_clock::now();
        app.Send(app.Main(), WM_COMMAND, kLongView);
        WaitPainted(app);
        textLong.push_back(Ms(start));
        Check(app.ListCount() == kTextLines, "the long view lost items of the text list");

        start = std::chrono::steady_clock::now();
        app.Send(app.Main(), WM_COMMAND, kShortView);
        WaitPainted(app);
        textShort.push_back(Ms(start));
        Check(app.ListCount() == kTextLines, "the short view lost items of the text list");
    }
    std::printf("open 32767-entry Telix file: median %.0f ms (runs: %s)\n", Median(open), List(open).c_str());
    std::printf("open 3-entry Telix file:     median %.0f ms (runs: %s)\n", Median(small), List(small).c_str());
    std::printf("switch to long view:         median %.0f ms (runs: %s)\n", Median(toLong), List(toLong).c_str());
    std::printf("switch to short view:        median %.0f ms (runs: %s)\n", Median(toShort), List(toShort).c_str());
    std::printf("import 70000-line text list: median %.0f ms (runs: %s)\n", Median(import), List(import).c_str());
    std::printf("  then switch to long view:  median %.0f ms (runs: %s)\n", Median(textLong), List(textLong).c_str());
    std::printf("  then switch to short view: median %.0f ms (runs: %s)\n", Median(textShort), List(textShort).c_str());
}

}  // namespace

int main(int argc, char** argv) {
    // Every scenario starts as a first run: no settings of an earlier one.
    ForgetSettings();
    if (argc < 4) {
        std::fprintf(stderr, "usage: e2e_driver scenario NAME FIXTURES OUTDIR | bench FIXTURES OUTDIR RUNS\n");
        return 2;
    }
    std::string mode = argv[1];
    if (mode == "scenario" && argc >= 5) {
        Paths paths{WinPath(argv[3]), WinPath(argv[4])};
        CreateDirectoryA(paths.out.c_str(), nullptr);
        if (!RunScenario(argv[2], paths)) {
            std::fprintf(stderr, "unknown scenario %s\n", argv[2]);
            return 2;
        }
    } else if (mode == "bench" && argc >= 5) {
        Paths paths{WinPath(argv[2]), WinPath(argv[3])};
        CreateDirectoryA(paths.out.c_str(), nullptr);
        RunBenchmark(paths, std::atoi(argv[4]));
    } else {
        return 2;
    }
    if (failures) std::fprintf(stderr, "%d check(s) failed\n", failures);
    return failures ? 1 : 0;
}
