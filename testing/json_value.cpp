// Recursive descent over a JSON text.
#include "testing/json_value.h"

#include <cstdint>
#include <cstdlib>

namespace {

// Parses JSON text into a JsonValue tree by recursive descent. parseJson starts parseValue, which
// picks a parser by the first character; arrays and objects call back into it one level deeper.
// The functions share a Parser that holds the text, the read position and the first error, and
// each returns false as soon as something fails. The limit here bounds the recursion: the
// outermost value has depth 0, so 65 nested arrays parse and 66 do not.
constexpr int kDeepest = 64;

struct Parser {
  std::string_view text;
  size_t at = 0;
  std::string error;

  // Keeps the first message, the one nearest the cause, and returns false so that callers can fail
  // in one statement.
  bool fail(const std::string& what) {
    if (error.empty()) error = what + " at byte " + std::to_string(at);
    return false;
  }
  void skipBlanks() {
    while (at < text.size() &&
           (text[at] == ' ' || text[at] == '\t' || text[at] == '\n' || text[at] == '\r')) {
      ++at;
    }
  }
  // Matches a prefix and does not look at what follows: "truex" passes here and fails at the x in
  // whoever reads next.
  bool literal(const char* word) {
    const std::string_view w(word);
    if (text.substr(at, w.size()) != w) return fail("unknown literal");
    at += w.size();
    return true;
  }
};

bool parseValue(Parser& p, JsonValue* value, int depth);

// Answers 0 past the end, so lookahead needs no bounds check of its own; 0 matches none of the
// expected characters.
uint8_t byteAt(const Parser& p, size_t i) {
  return i < p.text.size() ? static_cast<uint8_t>(p.text[i]) : 0;
}

// One UTF-8 sequence starting at p.at: well formed, shortest form, no surrogates.
bool utf8Sequence(Parser& p, std::string* out) {
  const uint8_t lead = byteAt(p, p.at);
  int length = 0;
  uint32_t code = 0, least = 0;
  // C0 and C1 could start only overlong forms and F5 upward lies beyond U+10FFFF, so these leads
  // fail at once.
  if (lead >= 0xC2 && lead <= 0xDF) {
    length = 2, code = lead & 0x1Fu, least = 0x80;
  } else if (lead >= 0xE0 && lead <= 0xEF) {
    length = 3, code = lead & 0x0Fu, least = 0x800;
  } else if (lead >= 0xF0 && lead <= 0xF4) {
    length = 4, code = lead & 0x07u, least = 0x10000;
  } else {
    return p.fail("invalid UTF-8 lead byte");
  }
  for (int k = 1; k < length; ++k) {
    const uint8_t b = byteAt(p, p.at + k);
    if ((b & 0xC0) != 0x80) return p.fail("invalid UTF-8 continuation");
    // Each continuation byte adds six bits: E2 82 AC gives 2, then 0x82, then 0x20AC.
    code = (code << 6) | (b & 0x3Fu);
  }
  // `least` catches overlong forms that the lead byte allows, such as E0 80 80. The other tests
  // catch F4 90 80 80, which is 0x110000, and ED A0 80, which is a surrogate.
  if (code < least || code > 0x10FFFF || (code >= 0xD800 && code <= 0xDFFF)) {
    return p.fail("invalid UTF-8 code point");
  }
  out->append(p.text.substr(p.at, static_cast<size_t>(length)));
  p.at += static_cast<size_t>(length);
  return true;
}

// Encodes a code point that escape has already checked for surrogates. U+00E9 becomes C3 A9.
void appendUtf8(std::string* out, uint32_t code) {
  if (code < 0x80) {
    *out += static_cast<char>(code);
  } else if (code < 0x800) {
    *out += static_cast<char>(0xC0 | (code >> 6));
    *out += static_cast<char>(0x80 | (code & 0x3F));
  } else if (code < 0x10000) {
    *out += static_cast<char>(0xE0 | (code >> 12));
    *out += static_cast<char>(0x80 | ((code >> 6) & 0x3F));
    *out += static_cast<char>(0x80 | (code & 0x3F));
  } else {
    *out += static_cast<char>(0xF0 | (code >> 18));
    *out += static_cast<char>(0x80 | ((code >> 12) & 0x3F));
    *out += static_cast<char>(0x80 | ((code >> 6) & 0x3F));
    *out += static_cast<char>(0x80 | (code & 0x3F));
  }
}

// Reads four hex digits of either case and leaves the position after them; on failure it stays at
// the offending character.
bool hex4(Parser& p, uint32_t* code) {
  *code = 0;
  for (int k = 0; k < 4; ++k) {
    const char c = static_cast<char>(byteAt(p, p.at));
    uint32_t digit = 0;
    if (c >= '0' && c <= '9') {
      digit = static_cast<uint32_t>(c - '0');
    } else if (c >= 'a' && c <= 'f') {
      digit = static_cast<uint32_t>(c - 'a' + 10);
    } else if (c >= 'A' && c <= 'F') {
      digit = static_cast<uint32_t>(c - 'A' + 10);
    } else {
      return p.fail("bad \\u escape");
    }
    *code = *code * 16 + digit;
    ++p.at;
  }
  return true;
}

bool escape(Parser& p, std::string* out) {
  const char c = static_cast<char>(byteAt(p, p.at++));
  switch (c) {
    case '"':
      *out += '"';
      return true;
    case '\\':
      *out += '\\';
      return true;
    case '/':
      *out += '/';
      return true;
    case 'b':
      *out += '\b';
      return true;
    case 'f':
      *out += '\f';
      return true;
    case 'n':
      *out += '\n';
      return true;
    case 'r':
      *out += '\r';
      return true;
    case 't':
      *out += '\t';
      return true;
    case 'u':
      break;
    default:
      return p.fail("bad escape");
  }
  uint32_t code = 0;
  if (!hex4(p, &code)) return false;
  if (code >= 0xD800 && code <= 0xDBFF) {
    uint32_t low = 0;
    if (p.text.substr(p.at, 2) != "\\u") return p.fail("lone high surrogate");
    p.at += 2;
    if (!hex4(p, &low) || low < 0xDC00 || low > 0xDFFF) return p.fail("bad low surrogate");
    // Each surrogate supplies ten bits: D83D DE00 gives 0x10000 + 0xF400 + 0x200 = 0x1F600.
    code = 0x10000 + ((code - 0xD800) << 10) + (low - 0xDC00);
  } else if (code >= 0xDC00 && code <= 0xDFFF) {
    return p.fail("lone low surrogate");
  }
  appendUtf8(out, code);
  return true;
}

// Appends to `out`, so callers pass an empty string. The position must be at the opening quote and
// ends after the closing one.
bool parseString(Parser& p, std::string* out) {
  ++p.at;  // the opening quote
  for (;;) {
    if (p.at >= p.text.size()) return p.fail("unterminated string");
    const uint8_t b = byteAt(p, p.at);
    if (b == '"') {
      ++p.at;
      return true;
    }
    if (b < 0x20) return p.fail("raw control character in a string");
    if (b == '\\') {
      ++p.at;
      if (!escape(p, out)) return false;
    } else if (b >= 0x80) {
      if (!utf8Sequence(p, out)) return false;
    } else {
      *out += static_cast<char>(b);
      ++p.at;
    }
  }
}

// Counts digits without moving the position, so the caller can judge the count first.
size_t digits(const Parser& p, size_t from) {
  size_t end = from;
  while (byteAt(p, end) >= '0' && byteAt(p, end) <= '9') ++end;
  return end - from;
}

bool parseNumber(Parser& p, JsonValue* value) {
  const size_t start = p.at;
  if (byteAt(p, p.at) == '-') ++p.at;
  const size_t whole = digits(p, p.at);
  // A lone 0 is a number, but 01 is refused: its whole part has two digits and starts with 0.
  if (whole == 0 || (whole > 1 && byteAt(p, p.at) == '0')) return p.fail("bad number");
  p.at += whole;
  if (byteAt(p, p.at) == '.') {
    const size_t fraction = digits(p, p.at + 1);
    if (fraction == 0) return p.fail("bad fraction");
    p.at += 1 + fraction;
  }
  if (byteAt(p, p.at) == 'e' || byteAt(p, p.at) == 'E') {
    ++p.at;
    if (byteAt(p, p.at) == '+' || byteAt(p, p.at) == '-') ++p.at;
    const size_t exponent = digits(p, p.at);
    if (exponent == 0) return p.fail("bad exponent");
    p.at += exponent;
  }
  value->type = JsonValue::Type::kNumber;
  value->text = std::string(p.text.substr(start, p.at - start));
  // `text` keeps the number as written, so digits that a double cannot hold are still there to
  // compare.
  value->number = std::strtod(value->text.c_str(), nullptr);
  return true;
}

bool parseArray(Parser& p, JsonValue* value, int depth) {
  value->type = JsonValue::Type::kArray;
  ++p.at;
  p.skipBlanks();
  if (byteAt(p, p.at) == ']') {
    ++p.at;
    return true;
  }
  for (;;) {
    value->items.emplace_back();
    // After a comma a value must follow, so in "[1,]" the bracket reaches parseNumber and fails.
    if (!parseValue(p, &value->items.back(), depth + 1)) return false;
    p.skipBlanks();
    const uint8_t c = byteAt(p, p.at++);
    if (c == ']') return true;
    if (c != ',') return p.fail("expected , or ]");
  }
}

bool parseObject(Parser& p, JsonValue* value, int depth) {
  value->type = JsonValue::Type::kObject;
  ++p.at;
  p.skipBlanks();
  if (byteAt(p, p.at) == '}') {
    ++p.at;
    return true;
  }
  for (;;) {
    p.skipBlanks();
    if (byteAt(p, p.at) != '"') return p.fail("expected a key");
    std::string key;
    if (!parseString(p, &key)) return false;
    p.skipBlanks();
    if (byteAt(p, p.at++) != ':') return p.fail("expected :");
    // Members keep the order of the text, and a repeated key is stored again rather than refused.
    value->members.emplace_back(key, JsonValue{});
    if (!parseValue(p, &value->members.back().second, depth + 1)) return false;
    p.skipBlanks();
    const uint8_t c = byteAt(p, p.at++);
    if (c == '}') return true;
    if (c != ',') return p.fail("expected , or }");
  }
}

// Expects a freshly constructed `value`: null sets no field and false leaves `boolean` at its
// default.
bool parseValue(Parser& p, JsonValue* value, int depth) {
  if (depth > kDeepest) return p.fail("nested too deep");
  p.skipBlanks();
  const uint8_t c = byteAt(p, p.at);
  switch (c) {
    case '{':
      return parseObject(p, value, depth);
    case '[':
      return parseArray(p, value, depth);
    case '"':
      value->type = JsonValue::Type::kString;
      return parseString(p, &value->text);
    case 't':
      value->type = JsonValue::Type::kBool;
      value->boolean = true;
      return p.literal("true");
    case 'f':
      value->type = JsonValue::Type::kBool;
      return p.literal("false");
    case 'n':
      return p.literal("null");
    // A character that starts no other value lands here too and is reported as a bad number.
    default:
      return parseNumber(p, value);
  }
}

}  // namespace

// A linear search; where a key is repeated, the first one wins. The pointer leads into `members`,
// so it lasts as long as that vector is unchanged.
const JsonValue* JsonValue::member(const std::string& key) const {
  for (const auto& [name, value] : members) {
    if (name == key) return &value;
  }
  return nullptr;
}

// Clears `value` first. After a failure it may hold the part read so far, and `error` is written
// only then.
bool parseJson(std::string_view text, JsonValue* value, std::string* error) {
  Parser p;
  p.text = text;
  *value = JsonValue{};
  bool ok = parseValue(p, value, 0);
  if (ok) {
    p.skipBlanks();
    if (p.at != text.size()) ok = p.fail("bytes after the value");
  }
  if (!ok && error != nullptr) *error = p.error;
  return ok;
}
