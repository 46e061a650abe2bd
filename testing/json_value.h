// A strict reader of JSON texts, for tests and the walk fuzz target: every JSON
// line the tool writes must parse here, as valid UTF-8, with nothing after it.
#ifndef TESTING_JSON_VALUE_H_
#define TESTING_JSON_VALUE_H_

#include <string>
#include <string_view>
#include <utility>
#include <vector>

struct JsonValue {
  enum class Type { kNull, kBool, kNumber, kString, kArray, kObject };
  Type type = Type::kNull;
  bool boolean = false;
  double number = 0;
  std::string text;  // a string's value (UTF-8), or a number as written
  std::vector<JsonValue> items;
  std::vector<std::pair<std::string, JsonValue>> members;  // in order

  // The member of that key, or null.
  const JsonValue* member(const std::string& key) const;
};

// Parses `text` as one JSON value (RFC 8259): strings of valid UTF-8 without
// raw control characters, numbers by the JSON grammar, no trailing bytes.
// False, with what went wrong in `error`, for anything else.
bool parseJson(std::string_view text, JsonValue* value, std::string* error);

#endif  // TESTING_JSON_VALUE_H_
