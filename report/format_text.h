// printf-style formatting into std::string, never cut short. The formats the
// report uses most ("%d", "%u", "%X", "%04X", "%03d", "%s", "%g" among literal
// text) are written directly, each exactly as the C library writes it; every
// other format goes through vsnprintf.
#ifndef REPORT_FORMAT_TEXT_H_
#define REPORT_FORMAT_TEXT_H_

#include <cstdarg>
#include <cstdint>
#include <string>

#if defined(__GNUC__)
#define REMTAB_PRINTF(fmt, args) __attribute__((format(printf, fmt, args)))
#else
#define REMTAB_PRINTF(fmt, args)
#endif

// Appends the formatted text to `out`.
void appendFormattedV(std::string& out, const char* format, va_list args);
void appendFormatted(std::string& out, const char* format, ...) REMTAB_PRINTF(2, 3);

// Appends `value` in decimal, as "%lld" writes it.
void appendDecimal(std::string& out, long long value);

// The same written at `out`, blank-padded in front to at least `width` characters, as
// "%*lld" writes it (room for 20 characters or `width`, whichever is more); answers the end.
char* writeDecimal(char* out, long long value, int width = 0);

// Appends `value` as four upper-case hexadecimal digits, as "%04X" writes it (the hex form).
void appendHex4(std::string& out, uint16_t value);

// The same four digits written at `out`; answers their end.
char* writeHex4(char* out, uint16_t value);

// The formatted text.
std::string formatted(const char* format, ...) REMTAB_PRINTF(1, 2);

#endif  // REPORT_FORMAT_TEXT_H_
