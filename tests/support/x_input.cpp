/*
 * Drives real windows by running xdotool, turning client coordinates into screen ones and binding
 * missing characters to spare keys before typing. Pointer moves, clicks and single key presses
 * hold the toolkit still until xdotool ends. TypeKeys instead runs it in the background and pumps
 * events, so that the window handles keys as they arrive.
 */
#include "tests/support/x_input.h"

// clang-format off
// Before X11's headers, whose None and Bool macros would break the test framework's.
#include "tests/support/window_test.h"
#include <X11/Xlib.h>
// clang-format on
#include <wx/app.h>
#include <wx/gdicmn.h>
#include <wx/process.h>
#include <wx/string.h>
#include <wx/utils.h>

#include <algorithm>
#include <thread>
#include <vector>

namespace n640::testing {

using std::chrono::milliseconds;
using std::chrono::steady_clock;

// The pointers are collected once `all` is complete, since a string added later could move the
// others. wxEXEC_NOEVENTS keeps the toolkit from handling events until xdotool ends; a program
// that cannot start also gives a non-zero result, hence false.
bool Xdotool(const std::vector<std::string>& arguments) {
    std::vector<std::string> all = {"xdotool"};
    all.insert(all.end(), arguments.begin(), arguments.end());
    std::vector<const char*> argv;
    for (const std::string& argument : all) {
        argv.push_back(argument.c_str());
    }
    argv.push_back(nullptr);
    return wxExecute(const_cast<char**>(argv.data()), wxEXEC_SYNC | wxEXEC_NOEVENTS) == 0;
}

// Moves the pointer to `screen`; xdotool's --sync would wait for ever for a move to where the
// pointer already is.
bool MoveTo(wxPoint screen) {
    return wxGetMousePosition() == screen ||
           Xdotool({"mousemove", "--sync", std::to_string(screen.x), std::to_string(screen.y)});
}

bool ClickAt(wxWindow& window, wxPoint point) {
    return MoveTo(window.ClientToScreen(point)) && Xdotool({"click", "1"});
}

bool ClickMiddle(wxWindow& window) {
    const wxSize size = window.GetClientSize();
    return ClickAt(window, wxPoint(size.x / 2, size.y / 2));
}

bool PointAt(wxWindow& window) {
    const wxSize size = window.GetClientSize();
    return MoveTo(window.ClientToScreen(wxPoint(size.x / 2, size.y / 2)));
}

bool TypeKeys(const std::string& utf8) {
    if (MapKeysFor(utf8)) {
        PumpFor(milliseconds(200));  // the toolkit takes the new map
    }
    // Ended when the toolkit reports the program's end (its own child watch reaps it).
    bool ended = false;
    auto* process = new wxProcess();
    process->Bind(wxEVT_END_PROCESS, [&ended](wxProcessEvent&) { ended = true; });
    const char* argv[] = {"xdotool", "type", "--delay", "60", utf8.c_str(), nullptr};
    if (wxExecute(const_cast<char**>(argv), wxEXEC_ASYNC, process) <= 0) {
        delete process;
        return false;
    }
    // At 60 ms a key, 20 seconds cover roughly 330 characters.
    if (!PumpUntil([&ended] { return ended; }, milliseconds(20000))) {
        process->Detach();  // deletes itself when the program ends
        return false;
    }
    // The handler above took the end event, so wxProcess does not delete itself.
    delete process;
    PumpFor(milliseconds(100));  // the last key's events
    return true;
}

bool PressKeys(const std::vector<std::string>& keys) {
    for (const std::string& key : keys) {
        if (!Xdotool({"key", key})) {
            return false;
        }
        PumpFor(milliseconds(60));
    }
    return true;
}

bool MapKeysFor(const std::string& utf8) {
    bool changed = false;
    Display* display = XOpenDisplay(nullptr);
    if (display == nullptr) {
        return false;
    }
    int minCode = 0;
    int maxCode = 0;
    XDisplayKeycodes(display, &minCode, &maxCode);
    int perCode = 0;
    // One row of perCode keysyms for each key code: with codes from 8 and 7 keysyms a code, code
    // 250 starts at (250 - 8) * 7 = 1694.
    KeySym* map = XGetKeyboardMapping(display, static_cast<KeyCode>(minCode), maxCode - minCode + 1,
                                      &perCode);
    XModifierKeymap* modifiers = XGetModifierMapping(display);
    const auto isModifier = [&](int code) {
        for (int i = 0; i < 8 * modifiers->max_keypermod; ++i) {
            if (modifiers->modifiermap[i] == code) {
                return true;
            }
        }
        return false;
    };
    const auto isMapped = [&](KeySym keysym) {
        KeySym* end = map + (maxCode - minCode + 1) * perCode;
        return std::find(map, end, keysym) != end;
    };
    // Keysyms this text needs; a code bound earlier to a keysym it does not need is free again.
    std::vector<KeySym> needed;
    for (const wxUniChar c : wxString::FromUTF8(utf8)) {
        // A Unicode keysym is the code point with this bit set: あ, U+3042, becomes 0x01003042.
        needed.push_back(0x01000000 | static_cast<KeySym>(c.GetValue()));
    }
    // A code bound to あ for an earlier text is free when this text lacks あ, and keeps its binding
    // when the text has it.
    const auto isFree = [&](const KeySym* row) {
        const bool empty = std::all_of(row, row + perCode, [](KeySym k) { return k == NoSymbol; });
        const bool boundEarlier =
            row[0] >= 0x01000100 && std::find(needed.begin(), needed.end(), row[0]) == needed.end();
        return empty || boundEarlier;
    };
    // Spare codes are taken from the top down, and the position carries over between characters so
    // that a code just bound is not taken again.
    int code = maxCode;
    for (const wxUniChar c : wxString::FromUTF8(utf8)) {
        const KeySym keysym = 0x01000000 | static_cast<KeySym>(c.GetValue());
        if (c.GetValue() < 0x80 || isMapped(keysym)) {
            continue;
        }
        for (; code >= minCode; --code) {
            if (!isModifier(code) && isFree(map + (code - minCode) * perCode)) {
                break;
            }
        }
        // With the spare codes used up, the remaining characters stay unbound; the result still
        // tells whether earlier ones were bound.
        if (code < minCode) {
            break;
        }
        KeySym* row = map + (code - minCode) * perCode;
        // The local copy changes too, so that isMapped finds a repeated character: ああ binds one
        // code.
        std::fill(row, row + perCode, static_cast<KeySym>(NoSymbol));
        row[0] = keysym;
        if (perCode > 1) {
            // The second keysym is the shifted one, so the key gives the same character with Shift
            // held.
            row[1] = keysym;
        }
        XChangeKeyboardMapping(display, code, perCode, row, 1);
        changed = true;
        --code;
    }
    XFreeModifiermap(modifiers);
    XFree(map);
    // Waits until the server has handled the new bindings before the connection closes.
    XSync(display, False);
    XCloseDisplay(display);
    return changed;
}

}  // namespace n640::testing
