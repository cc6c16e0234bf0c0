// Numbers shown in and read from the forms' texts, the same in every locale ('.' always).
#pragma once

#include <optional>
#include <string>
#include <string_view>

// General format of 15 significant digits without trailing zeros: 2.5, 3, -100, 0.00001;
// scientific (1.5E-6, 1E15) only below 0.00001 or from 15 digits before the point on.
std::string FloatToStr(double value);

// A decimal number at the start of an edit's text: leading blanks skipped, text after the
// number ignored (" 3x" is 3). Nothing when the text does not start with a number.
std::optional<double> ParseNumber(std::string_view text);
// The same, with 0 for no number.
double NumberFromText(std::string_view text);
