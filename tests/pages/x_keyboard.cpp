#include "tests/pages/x_keyboard.h"

#include <X11/Xlib.h>
#include <wx/string.h>

#include <algorithm>

namespace n640::testing {

void MapKeysFor(const std::string& utf8) {
    Display* display = XOpenDisplay(nullptr);
    if (display == nullptr) {
        return;
    }
    int minCode = 0;
    int maxCode = 0;
    XDisplayKeycodes(display, &minCode, &maxCode);
    int perCode = 0;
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
    int code = maxCode;
    for (const wxUniChar c : wxString::FromUTF8(utf8)) {
        const KeySym keysym = 0x01000000 | static_cast<KeySym>(c.GetValue());
        if (c.GetValue() < 0x80 || isMapped(keysym)) {
            continue;
        }
        for (; code >= minCode; --code) {
            const KeySym* row = map + (code - minCode) * perCode;
            if (!isModifier(code) &&
                std::all_of(row, row + perCode, [](KeySym k) { return k == NoSymbol; })) {
                break;
            }
        }
        if (code < minCode) {
            break;
        }
        KeySym* row = map + (code - minCode) * perCode;
        std::fill(row, row + perCode, static_cast<KeySym>(NoSymbol));
        row[0] = keysym;
        if (perCode > 1) {
            row[1] = keysym;
        }
        XChangeKeyboardMapping(display, code, perCode, row, 1);
        --code;
    }
    XFreeModifiermap(modifiers);
    XFree(map);
    XSync(display, False);
    XCloseDisplay(display);
}

}  // namespace n640::testing
