/*
 * Formats doubles as short decimal text and reads them back, both through the charconv functions,
 * which ignore the locale. FloatToStr gathers the significant digits and a decimal exponent, then
 * places the point itself.
 */
#include "app/ui/FloatText.h"

#include <charconv>
#include <cmath>
#include <cstdlib>

namespace {

constexpr int kDigits = 15;

bool IsDigit(char c) {
    return c >= '0' && c <= '9';
}

}  // namespace

std::string FloatToStr(double value) {
    if (std::isnan(value)) return "NAN";
    if (std::isinf(value)) return value < 0 ? "-INF" : "INF";
    // Negative zero compares equal too, so "-0" never appears.
    if (value == 0) return "0";

    // Rounded to 15 significant digits by the library, then laid out by hand so that no
    // locale can change the decimal point.
    char buf[64];
    // The precision counts digits after the point, so 14 makes 15 in all.
    const auto [end, ec] =
        std::to_chars(buf, buf + sizeof buf, value, std::chars_format::scientific, kDigits - 1);
    if (ec != std::errc()) return "0";
    const std::string_view text(buf, static_cast<size_t>(end - buf));
    const size_t e = text.find('e');
    const bool negative = text.front() == '-';
    std::string digits;
    for (char c : text.substr(0, e)) {
        if (IsDigit(c)) digits += c;
    }
    while (digits.size() > 1 && digits.back() == '0') digits.pop_back();
    // Read after rounding, so a value rounded up to the next power of ten already has the right
    // exponent.
    const int exponent = std::atoi(std::string(text.substr(e + 1)).c_str());

    std::string out = negative ? "-" : "";
    if (exponent >= kDigits || exponent < -5) {
        out += digits[0];
        if (digits.size() > 1) out += "." + digits.substr(1);
        out += "E" + std::to_string(exponent);
    } else if (exponent >= 0) {
        // 1250 has digits "125" and exponent 3: whole is 4 and one zero is appended. 12.5 has
        // exponent 1 and is split after two digits.
        const size_t whole = static_cast<size_t>(exponent) + 1;
        if (digits.size() <= whole) {
            out += digits + std::string(whole - digits.size(), '0');
        } else {
            out += digits.substr(0, whole) + "." + digits.substr(whole);
        }
    } else {
        // 0.00125 has exponent -3, so two zeros go before "125".
        out += "0." + std::string(static_cast<size_t>(-exponent - 1), '0') + digits;
    }
    return out;
}

std::optional<double> ParseNumber(std::string_view text) {
    size_t i = 0;
    while (i < text.size() && (text[i] == ' ' || text[i] == '\t')) ++i;
    // The sign is taken here because from_chars does not accept '+'; a second sign then fails the
    // digit test.
    const bool negative = i < text.size() && text[i] == '-';
    if (i < text.size() && (text[i] == '-' || text[i] == '+')) ++i;
    // A digit must come first (after a point at most): no "inf", "nan" or hexadecimal.
    const bool startsNumber =
        i < text.size() &&
        (IsDigit(text[i]) || (text[i] == '.' && i + 1 < text.size() && IsDigit(text[i + 1])));
    if (!startsNumber) return std::nullopt;
    double value = 0;
    const auto [ptr, ec] = std::from_chars(text.data() + i, text.data() + text.size(), value);
    // A number too large for a double, such as "1e999", gives nothing rather than infinity.
    if (ec != std::errc()) return std::nullopt;
    return negative ? -value : value;
}

double NumberFromText(std::string_view text) {
    return ParseNumber(text).value_or(0.0);
}
