/*
 * Gives spare key codes of the X server to characters its keyboard map lacks. It reads the key and
 * modifier maps once, then works on that local copy and sends each changed row to the server.
 */
#include "tests/pages/x_keyboard.h"

#include <X11/Xlib.h>
#include <wx/string.h>

#include <algorithm>
#include <vector>

namespace n640::testing {

void MapKeysFor(const std::string& utf8) {
    // Without a display nothing is bound and the caller is not told.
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
    // The modifier map has eight rows, one for each modifier, of max_keypermod codes each.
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
        // The Unicode keysym is the code point plus 0x01000000, so U+3042 gives 0x01003042.
        needed.push_back(0x01000000 | static_cast<KeySym>(c.GetValue()));
    }
    const auto isFree = [&](const KeySym* row) {
        const bool empty = std::all_of(row, row + perCode, [](KeySym k) { return k == NoSymbol; });
        const bool boundEarlier =
            row[0] >= 0x01000100 && std::find(needed.begin(), needed.end(), row[0]) == needed.end();
        return empty || boundEarlier;
    };
    // Runs downwards across all characters, so no code is handed out twice.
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
        // No spare code is left: the remaining characters stay unbound.
        if (code < minCode) {
            break;
        }
        KeySym* row = map + (code - minCode) * perCode;
        std::fill(row, row + perCode, static_cast<KeySym>(NoSymbol));
        // Also updates the local copy, so isMapped() skips a character that occurs again.
        row[0] = keysym;
        if (perCode > 1) {
            // The second column applies with Shift held; the key gives the same character either
            // way.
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
