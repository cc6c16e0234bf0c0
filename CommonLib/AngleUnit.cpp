#include "CommonLib/AngleUnit.h"

#include <cmath>
#include <cstring>
#include <string>
#include <string_view>

#include "CommonLib/InternalCheck.h"
#include "CommonLib/NumberText.h"
#include "platform/CodePage.h"

namespace {

// Past this the whole-unit counts below would not fit 64 bits; no coordinate comes near it.
constexpr double kLargestAngle = 1e9;

// |angle| in whole units of 1/perDegree degree, as degrees, minutes (or the unit itself for the
// minutes form) and the rest. `rounding` is 0.5 to round to the nearest unit; the slash form
// truncates and passes only a small nudge, so that an angle stored just below a whole
// thousandth of a second (35.6895 as 35.68949999...) does not lose it.
struct Split {
    long long degrees;
    long long minutes;
    long long rest;  // units below a minute
    bool zero;
};

bool SplitAngle(double angle, long long perMinute, double rounding, Split& out) {
    if (!std::isfinite(angle) || std::fabs(angle) > kLargestAngle) return false;
    const long long perDegree = perMinute * 60;
    const auto total = static_cast<long long>(
        std::floor(std::fabs(angle) * static_cast<double>(perDegree) + rounding));
    out.degrees = total / perDegree;
    out.minutes = total % perDegree / perMinute;
    out.rest = total % perMinute;
    out.zero = total == 0;
    return true;
}

void Deliver(const std::string& text, bool ok, char* buf, int len) {
    if (!buf) {
        PLORIX_CHECK_FAILED("lpBuffer");
        return;
    }
    if (len <= 0) return;
    if (!ok || text.size() + 1 > static_cast<size_t>(len)) {
        buf[0] = '\0';
        return;
    }
    std::memcpy(buf, text.data(), text.size());
    buf[text.size()] = '\0';
}

bool IsDigit(char c) {
    return c >= '0' && c <= '9';
}

// Index just past the number that starts at i: the blanks and '+' the number reader skips,
// then digits and points.
size_t PassNumber(std::string_view s, size_t i) {
    while (i < s.size() && (s[i] == ' ' || s[i] == '\t')) ++i;
    if (i < s.size() && s[i] == '+') ++i;
    while (i < s.size() && (IsDigit(s[i]) || s[i] == '.')) ++i;
    return i;
}

}  // namespace

void AngleUnit::ToDmsString(char* buf, int len) const {
    Split p{};
    const bool ok = SplitAngle(m_angle, 6000, 0.5, p);
    const char* sign = m_angle < 0 && !p.zero ? "-" : "";
    Deliver(numtext::Format("%s%lld%s%02lld'%02lld.%02lld\"", sign, p.degrees, DegreeMark,
                            p.minutes, p.rest / 100, p.rest % 100),
            ok, buf, len);
}

void AngleUnit::ToDmString(char* buf, int len) const {
    Split p{};
    const bool ok = SplitAngle(m_angle, 1000, 0.5, p);
    const char* sign = m_angle < 0 && !p.zero ? "-" : "";
    Deliver(
        numtext::Format("%s%lld%s%02lld.%03lld'", sign, p.degrees, DegreeMark, p.minutes, p.rest),
        ok, buf, len);
}

void AngleUnit::ToHemisphereString(char* buf, int len, int isLatitude) const {
    Split p{};
    const bool ok = SplitAngle(m_angle, 6000, 0.5, p);
    const char letter = isLatitude == 1 ? (m_angle > 0 ? 'N' : 'S') : (m_angle > 0 ? 'E' : 'W');
    Deliver(numtext::Format("%c%lld:%02lld:%02lld.%02lld", letter, p.degrees, p.minutes,
                            p.rest / 100, p.rest % 100),
            ok, buf, len);
}

void AngleUnit::ToMilliDmsString(char* buf, int len) const {
    Split p{};
    const bool ok = SplitAngle(m_angle, 60000, 1e-4, p);
    Deliver(numtext::Format("%lld/%02lld/%05lld", p.degrees, p.minutes, p.rest), ok, buf, len);
}

double AngleUnit::Parse(const char* text, int milli) {
    if (!text) {
        PLORIX_CHECK_FAILED("dms");
        return 0;
    }
    const std::string_view s(text);
    // Stepping by character, so that the second byte of a double-byte character is never taken
    // for a digit, a sign or a hemisphere letter.
    size_t i = 0;
    while (i < s.size() &&
           !(IsDigit(s[i]) || s[i] == '.' || s[i] == '-' || s[i] == 'S' || s[i] == 'W'))
        i += codepage::CharLengthAt(s, i);
    if (i >= s.size()) return 0;
    double sign = 1;
    if (s[i] == '-' || s[i] == 'S' || s[i] == 'W') {
        sign = -1;
        ++i;
    }
    double parts[3] = {0, 0, 0};
    for (int k = 0; k < 3; ++k) {
        parts[k] = numtext::LeadingDouble(s.substr(i));
        i = PassNumber(s, i);
        if (i >= s.size()) break;
        i += codepage::CharLengthAt(s, i);  // the separator
    }
    if (milli == 1) parts[2] *= 0.001;
    const double value = sign * (parts[0] + parts[1] * (1.0 / 60) + parts[2] * (1.0 / 3600));
    return std::isfinite(value) ? value : 0;
}
