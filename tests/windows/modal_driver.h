// Drives modal windows (dialog boxes, message boxes) of this thread from inside
// their own modal loops: a thread timer looks for a visible "#32770" window with
// the expected caption and runs the test's action on it once.
#pragma once

#include <windows.h>

#include <functional>
#include <string>
#include <vector>

class ModalDriver {
public:
    ModalDriver() {
        timer_ = SetTimer(nullptr, 0, 30, OnTimer);
        Active() = this;
    }
    ~ModalDriver() {
        KillTimer(nullptr, timer_);
        Active() = nullptr;
    }
    ModalDriver(const ModalDriver&) = delete;
    ModalDriver& operator=(const ModalDriver&) = delete;

    // Runs `action` on the next window captioned `caption` that shows up.
    void When(const std::string& caption, std::function<void(HWND)> action) {
        pending_.push_back({caption, std::move(action), false});
    }
    // Records the next message box under `caption` and presses its OK.
    void AnswerMessage(const std::string& caption) {
        When(caption, [this](HWND box) {
            char text[512] = {};
            GetDlgItemTextA(box, 0xFFFF, text, sizeof text);
            messages.push_back(text);
            SendMessageA(box, WM_COMMAND, IDOK, 0);
        });
    }
    bool AllDone() const {
        for (const Step& s : pending_)
            if (!s.done) return false;
        return true;
    }

    std::vector<std::string> messages;  // texts of the message boxes answered
    std::vector<HWND> ignored;          // windows never taken for the expected one

private:
    struct Step {
        std::string caption;
        std::function<void(HWND)> action;
        bool done;
    };
    static ModalDriver*& Active() {
        static ModalDriver* active = nullptr;
        return active;
    }
    struct Search {
        const std::string* caption;
        const std::vector<HWND>* ignored;
        HWND found;
    };
    static BOOL CALLBACK Match(HWND w, LPARAM p) {
        auto* s = reinterpret_cast<Search*>(p);
        char cls[16] = {}, title[256] = {};
        GetClassNameA(w, cls, sizeof cls);
        GetWindowTextA(w, title, sizeof title);
        for (HWND i : *s->ignored)
            if (i == w) return TRUE;
        if (std::string(cls) == "#32770" && IsWindowVisible(w) && *s->caption == title) {
            s->found = w;
            return FALSE;
        }
        return TRUE;
    }
    static void CALLBACK OnTimer(HWND, UINT, UINT_PTR, DWORD) {
        ModalDriver* d = Active();
        if (!d) return;
        for (size_t i = 0; i < d->pending_.size(); ++i) {
            if (d->pending_[i].done) continue;
            Search s{&d->pending_[i].caption, &d->ignored, nullptr};
            EnumThreadWindows(GetCurrentThreadId(), Match, reinterpret_cast<LPARAM>(&s));
            if (!s.found) return;  // steps run in order
            d->pending_[i].done = true;
            auto action = d->pending_[i].action;  // the action may add steps
            action(s.found);
            return;
        }
    }
    UINT_PTR timer_ = 0;
    std::vector<Step> pending_;
};
