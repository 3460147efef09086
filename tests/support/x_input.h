#pragma once
// Real input for the window tests: keys and clicks through the X server (xdotool, XTest), as a
// person gives them, while the toolkit goes on handling what arrives. Without a window manager
// the keyboard follows the pointer: point at (or click) a window before typing into it.
//
// Characters outside the keyboard map (kana, full-width letters and digits) are typed through
// keys first bound to their Unicode keysyms on spare key codes, as a Japanese keyboard layout
// carries them; the toolkit's input method then commits them like any typed character. The
// full-width "＠" cannot be typed this way (its keysym collides with the compose key).

#include <wx/gdicmn.h>
#include <wx/window.h>

#include <chrono>
#include <functional>
#include <string>
#include <vector>

#include "tests/support/window_test.h"  // PumpUntil, PumpFor

namespace n640::testing {

// Runs xdotool with `arguments` (no shell); true when it succeeded.
bool Xdotool(const std::vector<std::string>& arguments);

// A real click at `point` (client coordinates of `window`), or in its middle.
bool ClickAt(wxWindow& window, wxPoint point);
bool ClickMiddle(wxWindow& window);
// Moves the pointer to the middle of `window` without clicking (the keyboard follows it).
bool PointAt(wxWindow& window);

// Types `utf8` a key at a time, 60 ms apart, while the toolkit handles each key as it comes.
// Binds the keys it needs first. (Keys that queue up while the window is busy: Xdotool with
// "type", during which the window handles nothing.)
bool TypeKeys(const std::string& utf8);
// Presses X key names one after the other ("ctrl+a", "BackSpace", "space", "Down").
bool PressKeys(const std::vector<std::string>& keys);

// Binds every character of `utf8` (UTF-8) that the keyboard map lacks to a spare key code
// (one that carries no keysym and is no modifier, or one an earlier call bound to a character
// this text does not need), with its Unicode keysym, so that xdotool types it without
// remapping keys on the fly (the toolkit would read such a key under the old map). ASCII is
// left to the map as it is. True when it bound any key (the toolkit needs a moment to take the
// new map).
bool MapKeysFor(const std::string& utf8);

}  // namespace n640::testing
