// UTF-8 and UTF-16, the two forms of a path: the tool carries paths as UTF-8,
// Windows names files in UTF-16.
#ifndef PLATFORM_UTF16_H_
#define PLATFORM_UTF16_H_

#include <cstddef>
#include <string>

// The UTF-8 form of `length` UTF-16 units. A surrogate without its partner (a
// Windows file name may hold one) becomes the three bytes that UTF-8 would give
// its code point, so that utf16FromUtf8 gives the same units back.
std::string utf8FromUtf16(const char16_t* text, size_t length);

// The UTF-16 form of a UTF-8 text; the three-byte form of a lone surrogate is
// read back as that surrogate. Every byte that starts no well-formed sequence
// (a stray continuation byte, an overlong or cut-off sequence, a code point
// past U+10FFFF) becomes U+FFFD.
std::u16string utf16FromUtf8(const std::string& text);

#endif  // PLATFORM_UTF16_H_
