/*
 * Measures and compares CP932 text by walking it one character at a time from the start. The walk
 * can't begin in the middle, because the same byte value may be a character of its own or the
 * second half of a pair, depending on what precedes it. SjisCharSize supplies each step, and the
 * prefix, equality and ordering tests all share CompareChars.
 */
#include "framework/detail/sjis.h"

namespace n640::detail {
namespace {

unsigned char Fold(unsigned char c) {
    return (c >= 'A' && c <= 'Z') ? c + ('a' - 'A') : c;
}

// Compares the characters of `a` and `b` from the start; returns the result of the first
// difference, and how far both matched.
struct Walk {
    int order = 0;
    std::size_t matched = 0;
};

Walk CompareChars(std::string_view a, std::string_view b) {
    std::size_t i = 0;
    while (i < a.size() && i < b.size()) {
        const std::size_t size = SjisCharSize(a, i);
        for (std::size_t k = 0; k < size; ++k) {
            // `b` ends inside a two-byte character of `a`, so `a` is the longer text and sorts
            // after it.
            if (i + k >= b.size()) {
                return {1, i};
            }
            const auto ca = static_cast<unsigned char>(a[i + k]);
            const auto cb = static_cast<unsigned char>(b[i + k]);
            // The second byte of a pair can have the value of an ASCII letter; folding it would
            // make two different characters compare equal.
            const unsigned char fa = size == 1 ? Fold(ca) : ca;
            const unsigned char fb = size == 1 ? Fold(cb) : cb;
            if (fa != fb) {
                return {fa < fb ? -1 : 1, i};
            }
        }
        i += size;
    }
    if (i < a.size()) {
        return {1, i};
    }
    if (i < b.size()) {
        return {-1, i};
    }
    return {0, i};
}

}  // namespace

std::size_t SjisCharSize(std::string_view text, std::size_t pos) {
    if (pos + 1 < text.size() && IsCp932LeadByte(static_cast<unsigned char>(text[pos]))) {
        return 2;
    }
    return 1;
}

// With two two-byte characters and a limit of 3, the first step reaches 2 and the next would reach
// 4, so the result is 2.
std::size_t SjisCutPoint(std::string_view text, std::size_t limit) {
    std::size_t pos = 0;
    while (pos < text.size()) {
        const std::size_t next = pos + SjisCharSize(text, pos);
        if (next > limit) {
            break;
        }
        pos = next;
    }
    return pos;
}

std::size_t SjisBoundaryAtOrBefore(std::string_view text, std::size_t pos) {
    std::size_t at = 0;
    while (at < text.size()) {
        const std::size_t next = at + SjisCharSize(text, at);
        if (next > pos) {
            break;
        }
        at = next;
    }
    return pos >= text.size() ? text.size() : at;
}

bool SjisStartsWithNoCase(std::string_view text, std::string_view prefix) {
    if (prefix.size() > text.size()) {
        return false;
    }
    const Walk walk = CompareChars(text.substr(0, prefix.size()), prefix);
    return walk.order == 0;
}

bool SjisEqualsNoCase(std::string_view a, std::string_view b) {
    // Folding never changes the length, so texts of different sizes can't be equal and need no
    // walk.
    return a.size() == b.size() && CompareChars(a, b).order == 0;
}

int SjisCompareNoCase(std::string_view a, std::string_view b) {
    return CompareChars(a, b).order;
}

}  // namespace n640::detail
