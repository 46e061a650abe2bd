// UTF-8 and UTF-16 conversion, lossless for every sequence of UTF-16 units.
#include "platform/utf16.h"

namespace {

// Both directions walk the input once, one code point at a time: utf8FromUtf16 joins surrogate
// pairs and writes through appendUtf8, while utf16FromUtf8 reads through decodeSequence and writes
// through appendUtf16. No helper rejects a surrogate code point, which is what lets a lone one
// survive the round trip. Malformed UTF-8 never stops the conversion.
constexpr char32_t kReplacement = 0xFFFD;

bool isHighSurrogate(char32_t unit) {
  return unit >= 0xD800 && unit <= 0xDBFF;
}

bool isLowSurrogate(char32_t unit) {
  return unit >= 0xDC00 && unit <= 0xDFFF;
}

void appendUtf8(std::string& out, char32_t code) {
  if (code < 0x80) {
    out += static_cast<char>(code);
  } else if (code < 0x800) {
    out += static_cast<char>(0xC0 | (code >> 6));
    out += static_cast<char>(0x80 | (code & 0x3F));
  } else if (code < 0x10000) {
    out += static_cast<char>(0xE0 | (code >> 12));
    out += static_cast<char>(0x80 | ((code >> 6) & 0x3F));
    out += static_cast<char>(0x80 | (code & 0x3F));
  } else {
    out += static_cast<char>(0xF0 | (code >> 18));
    out += static_cast<char>(0x80 | ((code >> 12) & 0x3F));
    out += static_cast<char>(0x80 | ((code >> 6) & 0x3F));
    out += static_cast<char>(0x80 | (code & 0x3F));
  }
}

void appendUtf16(std::u16string& out, char32_t code) {
  if (code < 0x10000) {
    out += static_cast<char16_t>(code);
  } else {
    // U+1F4FA leaves 0xF4FA: the top ten bits, 0x3D, give 0xD83D and the low ten, 0xFA, give
    // 0xDCFA.
    out += static_cast<char16_t>(0xD800 + ((code - 0x10000) >> 10));
    out += static_cast<char16_t>(0xDC00 + ((code - 0x10000) & 0x3FF));
  }
}

// The code point of the well-formed sequence at `at`, and its length in
// `length`; 0 in `length` when there is none.
char32_t decodeSequence(const std::string& text, size_t at, size_t& length) {
  const auto lead = static_cast<unsigned char>(text[at]);
  length = 0;
  if (lead < 0x80) {
    length = 1;
    return lead;
  }
  size_t count;
  char32_t least;  // the smallest code point that needs `count` bytes
  if (lead < 0xC0 || lead > 0xF4) {
    return 0;  // a continuation byte, or the lead of a code point past U+10FFFF
  } else if (lead < 0xE0) {
    count = 2;
    least = 0x80;
  } else if (lead < 0xF0) {
    count = 3;
    least = 0x800;
  } else {
    count = 4;
    least = 0x10000;
  }
  // Must precede the loop, which reads up to text[at + count - 1].
  if (text.size() - at < count) return 0;
  // Keeps the lead's payload bits: mask 0x1F for two bytes, 0x0F for three, 0x07 for four.
  char32_t code = lead & (0x7Fu >> count);
  for (size_t i = 1; i < count; ++i) {
    const auto next = static_cast<unsigned char>(text[at + i]);
    if ((next & 0xC0) != 0x80) return 0;
    code = (code << 6) | (next & 0x3Fu);
  }
  // C0 AF decodes to 0x2F, below 0x80, so it is refused as overlong; F4 90 80 80 gives 0x110000,
  // past the end.
  if (code < least || code > 0x10FFFF) return 0;
  length = count;
  return code;
}

}  // namespace

std::string utf8FromUtf16(const char16_t* text, size_t length) {
  std::string out;
  out.reserve(length);
  for (size_t i = 0; i < length; ++i) {
    char32_t code = text[i];
    // A high surrogate at the end or without a low one after it keeps its own value.
    if (isHighSurrogate(code) && i + 1 < length && isLowSurrogate(text[i + 1])) {
      code = 0x10000 + ((code - 0xD800) << 10) + (text[i + 1] - 0xDC00);
      ++i;
    }
    appendUtf8(out, code);
  }
  return out;
}

std::u16string utf16FromUtf8(const std::string& text) {
  std::u16string out;
  out.reserve(text.size());
  for (size_t at = 0; at < text.size();) {
    size_t length;
    const char32_t code = decodeSequence(text, at, length);
    // Test the length, not the code: a NUL byte validly decodes to 0 with length 1.
    if (length == 0) {
      out += static_cast<char16_t>(kReplacement);
      // Skipping one byte only keeps what follows a cut-off sequence: E5 8F 61 gives two U+FFFD,
      // then "a".
      ++at;
    } else {
      appendUtf16(out, code);
      at += length;
    }
  }
  return out;
}
