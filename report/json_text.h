// Texts and numbers of the JSON rows. The file's texts are Windows-1252 bytes;
// in JSON they are UTF-8, except the key-symbol bytes, which are written as the
// report names them (a backquote and the symbol's name, "`Play").
#ifndef REPORT_JSON_TEXT_H_
#define REPORT_JSON_TEXT_H_

#include <string>
#include <string_view>

// Appends `text` as a JSON string, quotes included, up to its first zero byte.
// Control characters, the quote and the backslash are escaped; the result is
// always valid UTF-8.
void appendJsonString(std::string& out, std::string_view text);

// Appends `text` up to its first zero byte as UTF-8, as appendJsonString
// converts it, but nothing escaped and no quotes: the names as the remote
// shows them, for the formats that take UTF-8 texts as they are (CSV).
void appendUtf8Text(std::string& out, std::string_view text);

// Whether `text` is a decimal integer as JSON writes one ("0", "-12"; not "012").
bool isJsonInteger(std::string_view text);

// Whether `text` is a JSON number ("38.0289", "1e+06"; not ".5", "5.", "1_2").
bool isJsonNumber(std::string_view text);

#endif  // REPORT_JSON_TEXT_H_
