// The texts of the altitude view: numbers in its edges and grid, and its x labels.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace altview {

// The forms' number text (FloatToStr): "250", "-12.5", "1E20".
std::string NumberText(double value);
// The whole text as one number (blanks around it allowed); nothing for any other text.
std::optional<double> ReadNumber(std::string_view text);

// A distance in metres as kilometres: "%6.3f[km]".
std::string DistanceLabel(double metres);
// Seconds since 1970 UTC as local time, "%02d:%02d:%02d %04d/%02d/%02d" (hour, minute, second,
// year, month, day); timeZone is the data's offset in seconds west of UTC. Any time from 1970
// to 2106 and beyond: the arithmetic is 64-bit.
std::string TimeLabel(double seconds, int32_t timeZone);

}  // namespace altview
