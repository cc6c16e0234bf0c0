/*
 * Formats the altitude view's numbers, distances and times and parses typed numbers back. The
 * functions keep no state and do not call one another, so they can be used in any order. Failure
 * is a return value: ReadNumber answers nothing and TimeLabel an empty string.
 */
#include "app/altitude/AltViewText.h"

#include <charconv>
#include <chrono>
#include <cmath>
#include <cstdio>

#include "app/ui/FloatText.h"

namespace altview {
namespace {

constexpr int64_t kSecondsPerDay = 86400;
// Far beyond any track (some 30000 years): keeps the calendar arithmetic in range.
constexpr double kLargestTime = 1e12;

std::string_view Trimmed(std::string_view text) {
    while (!text.empty() && (text.front() == ' ' || text.front() == '\t')) text.remove_prefix(1);
    while (!text.empty() && (text.back() == ' ' || text.back() == '\t')) text.remove_suffix(1);
    return text;
}

}  // namespace

std::string NumberText(double value) {
    return FloatToStr(value);
}

// The text counts only if from_chars consumes all of it, so "12m" is refused. "inf" and "nan" do
// parse and are turned away by the isfinite test.
std::optional<double> ReadNumber(std::string_view text) {
    text = Trimmed(text);
    // from_chars takes no '+'; a sign after it is no number.
    if (!text.empty() && text.front() == '+') {
        text.remove_prefix(1);
        if (!text.empty() && (text.front() == '+' || text.front() == '-')) return std::nullopt;
    }
    if (text.empty()) return std::nullopt;
    double value = 0;
    const auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
    if (ec != std::errc() || end != text.data() + text.size() || !std::isfinite(value))
        return std::nullopt;
    return value;
}

std::string DistanceLabel(double metres) {
    char buffer[64];
    std::snprintf(buffer, sizeof buffer, "%6.3f[km]", metres * 0.001);
    return buffer;
}

std::string TimeLabel(double seconds, int32_t timeZone) {
    // Tested before the cast, because converting a NaN or an out-of-range double to int64_t is
    // undefined.
    if (!std::isfinite(seconds) || std::fabs(seconds) > kLargestTime) return {};
    const int64_t local = static_cast<int64_t>(std::trunc(seconds)) - timeZone;
    int64_t days = local / kSecondsPerDay;
    int64_t rest = local % kSecondsPerDay;
    // Division truncates toward zero, so a time before 1970 leaves a negative rest. For local =
    // -3600, days 0 and rest -3600 become day -1 and 82800, that is 23:00:00 1969/12/31.
    if (rest < 0) {
        rest += kSecondsPerDay;
        --days;
    }
    using namespace std::chrono;
    const year_month_day date{sys_days{::std::chrono::days{days}}};
    char buffer[64];
    std::snprintf(buffer, sizeof buffer, "%02d:%02d:%02d %04d/%02d/%02d",
                  static_cast<int>(rest / 3600), static_cast<int>(rest / 60 % 60),
                  static_cast<int>(rest % 60), static_cast<int>(date.year()),
                  static_cast<int>(static_cast<unsigned>(date.month())),
                  static_cast<int>(static_cast<unsigned>(date.day())));
    return buffer;
}

}  // namespace altview
