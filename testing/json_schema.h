// A validator of JSON values against a JSON Schema, for tests: the part of the
// schema language that the tool's schema files use (type, properties,
// required, additionalProperties, items, minimum, maximum, pattern).
#ifndef TESTING_JSON_SCHEMA_H_
#define TESTING_JSON_SCHEMA_H_

#include <string>

#include "testing/json_value.h"

// Whether `value` is valid against `schema`; false with the first fault, and
// where it lies, in `error`. A keyword outside that part is a fault of the
// schema, so that a schema never seems to check what this does not.
bool validateJson(const JsonValue& value, const JsonValue& schema, std::string* error);

#endif  // TESTING_JSON_SCHEMA_H_
