// JSON Schema keywords, checked one by one.
#include "testing/json_schema.h"

#include <regex>
#include <set>

// The GNU library's regex matches by backtracking, one stack frame per character, unless told to
// match in polynomial time: a code's words of several thousand characters would overflow the stack.
#ifdef __GLIBCXX__
constexpr auto kPatternSyntax = std::regex::ECMAScript | std::regex_constants::__polynomial;
#else
constexpr auto kPatternSyntax = std::regex::ECMAScript;
#endif

namespace {

// The first four are accepted but have no effect on the result. A keyword added here must also get
// a check below, or schemas using it would pass without being enforced.
const std::set<std::string> kKnownKeywords = {
    "$schema", "$id",        "title",    "description",
    "type",    "properties", "required", "additionalProperties",
    "items",   "minimum",    "maximum",  "pattern"};

bool isInteger(const JsonValue& value) {
  // Judged by the number as written, not by its value: 5 is an integer, while 5.0 and 5e0 are only
  // numbers.
  return value.type == JsonValue::Type::kNumber &&
         value.text.find_first_of(".eE") == std::string::npos;
}

bool hasType(const JsonValue& value, const std::string& type) {
  using Type = JsonValue::Type;
  if (type == "integer") return isInteger(value);
  if (type == "number") return value.type == Type::kNumber;
  if (type == "string") return value.type == Type::kString;
  if (type == "array") return value.type == Type::kArray;
  if (type == "object") return value.type == Type::kObject;
  if (type == "boolean") return value.type == Type::kBool;
  // A type name that is not known matches no value.
  return type == "null" && value.type == Type::kNull;
}

// The constant false lets a caller record the fault and leave in one return statement. An empty
// path stands for the outermost value.
bool fail(std::string* error, const std::string& where, const std::string& what) {
  *error = (where.empty() ? "the value" : where) + ": " + what;
  return false;
}

// Declared ahead because checkObject and validateAt call each other, once per level of nesting.
bool validateAt(const JsonValue& value, const JsonValue& schema, const std::string& where,
                std::string* error);

bool checkType(const JsonValue& value, const JsonValue& type, const std::string& where,
               std::string* error) {
  if (type.type == JsonValue::Type::kString) {
    return hasType(value, type.text) || fail(error, where, "is not of type " + type.text);
  }
  // With a list of names one match is enough; an empty list therefore refuses every value.
  for (const JsonValue& one : type.items) {
    if (hasType(value, one.text)) return true;
  }
  return fail(error, where, "is of none of its types");
}

bool checkObject(const JsonValue& value, const JsonValue& schema, const std::string& where,
                 std::string* error) {
  const JsonValue* properties = schema.member("properties");
  if (const JsonValue* required = schema.member("required")) {
    for (const JsonValue& key : required->items) {
      // Presence is what counts: a required key whose value is JSON null is still found.
      if (value.member(key.text) == nullptr) return fail(error, where, "lacks " + key.text);
    }
  }
  const JsonValue* additional = schema.member("additionalProperties");
  for (const auto& [key, member] : value.members) {
    const JsonValue* property = properties != nullptr ? properties->member(key) : nullptr;
    if (property == nullptr) {
      // Only a literal false closes the object. When the keyword is absent or true, an undeclared
      // key passes and its value is not looked at.
      if (additional != nullptr && additional->type == JsonValue::Type::kBool &&
          !additional->boolean) {
        return fail(error, where, "has a key of no property: " + key);
      }
      continue;
    }
    // The path grows on the way down, so a fault deep inside reads like ".codes[2].name", with a
    // leading dot because the outermost path is empty.
    if (!validateAt(member, *property, where + "." + key, error)) return false;
  }
  return true;
}

bool checkNumber(const JsonValue& value, const JsonValue& schema, const std::string& where,
                 std::string* error) {
  const JsonValue* minimum = schema.member("minimum");
  // Both bounds are inclusive and compared as doubles; the messages quote the numbers as they were
  // written.
  if (minimum != nullptr && value.number < minimum->number) {
    return fail(error, where, value.text + " is under " + minimum->text);
  }
  const JsonValue* maximum = schema.member("maximum");
  if (maximum != nullptr && value.number > maximum->number) {
    return fail(error, where, value.text + " is over " + maximum->text);
  }
  return true;
}

bool validateAt(const JsonValue& value, const JsonValue& schema, const std::string& where,
                std::string* error) {
  // Runs before the value is looked at, so an unknown keyword fails even where it would not apply
  // to this value. A nested schema is checked only once some value reaches it.
  for (const auto& [keyword, ignored] : schema.members) {
    if (kKnownKeywords.count(keyword) == 0) {
      return fail(error, where, "the schema's keyword " + keyword + " is not checked here");
    }
  }
  if (const JsonValue* type = schema.member("type")) {
    if (!checkType(value, *type, where, error)) return false;
  }
  // Keywords meant for another type are passed over: "minimum" says nothing about a string unless
  // "type" rules the string out.
  switch (value.type) {
    case JsonValue::Type::kObject:
      return checkObject(value, schema, where, error);
    case JsonValue::Type::kArray:
      if (const JsonValue* items = schema.member("items")) {
        for (size_t i = 0; i < value.items.size(); ++i) {
          if (!validateAt(value.items[i], *items, where + "[" + std::to_string(i) + "]", error)) {
            return false;
          }
        }
      }
      return true;
    case JsonValue::Type::kNumber:
      return checkNumber(value, schema, where, error);
    case JsonValue::Type::kString:
      if (const JsonValue* pattern = schema.member("pattern")) {
        // The search accepts a match anywhere in the text, so a pattern must carry ^ and $ to bind
        // the whole string: "b" matches "abc", "^b$" does not. A malformed pattern makes
        // std::regex throw rather than return false.
        if (!std::regex_search(value.text, std::regex(pattern->text, kPatternSyntax))) {
          return fail(error, where, "\"" + value.text + "\" does not match " + pattern->text);
        }
      }
      return true;
    default:
      return true;
  }
}

}  // namespace

bool validateJson(const JsonValue& value, const JsonValue& schema, std::string* error) {
  // `error` is written only on failure, so after a success it holds whatever the caller left
  // there.
  return validateAt(value, schema, "", error);
}
