#pragma once
// The string table: every message, tooltip and fallback error text the program shows,
// looked up by its fixed number (res/resource.h).
//
// The texts are kept as UTF-8 in the source and handed out as CP932 (Shift-JIS) bytes, like
// every text in memory. "\r\n" in a text is a real CR LF. The table is built on first use and
// never changes; all functions are thread-safe.
//
// A number that is not in the table is a programming error: LoadString and LoadStringUtf8
// throw std::logic_error for it. Use HasString to ask first when a number comes from outside.

#include <string>
#include <string_view>

#include "res/resource.h"

// The text with number `id`, as CP932 bytes. Throws std::logic_error for an unknown number.
std::string LoadString(int id);

// True when the table holds a text with number `id`.
bool HasString(int id);

// The text with number `id` as written in the source (UTF-8), for tools that print texts.
// Throws std::logic_error for an unknown number.
std::string_view LoadStringUtf8(int id);
