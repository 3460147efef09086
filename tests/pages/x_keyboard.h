#pragma once
// Keys for characters that the X server's keyboard map lacks (window tests only).

#include <string>

namespace n640::testing {

// Binds every character of `utf8` (UTF-8) that the keyboard map lacks to a spare key code
// (one that carries no keysym and is no modifier, or one an earlier call bound to a character
// this text does not need), with its Unicode keysym, so that xdotool
// types it without remapping keys on the fly (the toolkit would read such a key under the old
// map). ASCII is left to the map as it is.
void MapKeysFor(const std::string& utf8);

}  // namespace n640::testing
