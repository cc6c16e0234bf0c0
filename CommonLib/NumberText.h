// Numbers in every text the system reads or writes, independent of the host locale.
//
// Qt sets LC_NUMERIC from the environment once a QApplication exists, so plain printf or
// strtod would turn "35.5" into "35,5" under a German or French locale. Everything that
// formats or parses a number for a file, a receiver or a dialog goes through here.
#pragma once

#include <cstdarg>
#include <string>
#include <string_view>

namespace numtext {

// printf-style formatting in the "C" locale, whatever the process or thread locale is.
std::string Format(const char* fmt, ...) __attribute__((format(printf, 1, 2)));
std::string FormatV(const char* fmt, va_list args);

// Whole text must be a number (surrounding blanks allowed); false leaves `out` untouched.
bool ParseDouble(std::string_view text, double& out);
bool ParseInt(std::string_view text, int& out);

// Edit-field rule: leading blanks skipped, the longest number prefix taken, trailing text
// ignored, no number gives 0 ("12.5km" -> 12.5, "abc" -> 0).
double LeadingDouble(std::string_view text);
int LeadingInt(std::string_view text);

}  // namespace numtext
