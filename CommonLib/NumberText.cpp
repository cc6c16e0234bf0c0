/*
 * Formats through vsnprintf with the calling thread switched to the "C" locale, and parses through
 * std::from_chars, which ignores locales altogether. The parsers first drop leading blanks and a
 * plus sign. ParseDouble and ParseInt then require the number to reach the end of the trimmed
 * text, while LeadingDouble and LeadingInt accept any tail and turn failure into 0.
 */
#include "CommonLib/NumberText.h"

#include <charconv>
#include <clocale>
#include <cstdio>
#include <locale.h>
#include <system_error>
#include <vector>

namespace numtext {
namespace {

locale_t CLocale() {
    static const locale_t c = newlocale(LC_ALL_MASK, "C", static_cast<locale_t>(nullptr));
    return c;
}

// Switches only the calling thread to "C" for the duration of one call.
class ScopedCLocale {
public:
    ScopedCLocale() : previous_(uselocale(CLocale())) {}
    // Runs on every return path of FormatV, so the caller's thread locale comes back even after a
    // formatting error.
    ~ScopedCLocale() { uselocale(previous_); }
    ScopedCLocale(const ScopedCLocale&) = delete;
    ScopedCLocale& operator=(const ScopedCLocale&) = delete;

private:
    locale_t previous_;
};

std::string_view TrimBlanks(std::string_view s) {
    while (!s.empty() && (s.front() == ' ' || s.front() == '\t')) s.remove_prefix(1);
    while (!s.empty() && (s.back() == ' ' || s.back() == '\t' || s.back() == '\r' || s.back() == '\n'))
        s.remove_suffix(1);
    return s;
}

// A plus goes only when something other than a minus follows: "+5" reads as 5, while "+-5" keeps
// its plus and is rejected.
std::string_view SkipPlus(std::string_view s) {
    // from_chars rejects a leading '+', which hand-typed and exported numbers may carry.
    if (s.size() > 1 && s.front() == '+' && s[1] != '-') s.remove_prefix(1);
    return s;
}

}  // namespace

std::string FormatV(const char* fmt, va_list args) {
    ScopedCLocale c;
    va_list copy;
    // vsnprintf uses up the list it is given, so the first pass works on a copy and args stays
    // valid for the second.
    va_copy(copy, args);
    char small[256];
    int n = std::vsnprintf(small, sizeof small, fmt, copy);
    va_end(copy);
    if (n < 0) return {};
    // n excludes the NUL: 255 characters still fit the stack buffer, 256 need the vector.
    if (static_cast<size_t>(n) < sizeof small) return std::string(small, static_cast<size_t>(n));
    std::vector<char> big(static_cast<size_t>(n) + 1);
    std::vsnprintf(big.data(), big.size(), fmt, args);
    return std::string(big.data(), static_cast<size_t>(n));
}

std::string Format(const char* fmt, ...) {
    va_list args;
    va_start(args, fmt);
    std::string s = FormatV(fmt, args);
    va_end(args);
    return s;
}

bool ParseDouble(std::string_view text, double& out) {
    std::string_view s = SkipPlus(TrimBlanks(text));
    double v = 0;
    auto [end, ec] = std::from_chars(s.data(), s.data() + s.size(), v);
    if (ec != std::errc() || end != s.data() + s.size() || s.empty()) return false;
    out = v;
    return true;
}

bool ParseInt(std::string_view text, int& out) {
    std::string_view s = SkipPlus(TrimBlanks(text));
    int v = 0;
    auto [end, ec] = std::from_chars(s.data(), s.data() + s.size(), v);
    if (ec != std::errc() || end != s.data() + s.size() || s.empty()) return false;
    out = v;
    return true;
}

double LeadingDouble(std::string_view text) {
    std::string_view s = text;
    while (!s.empty() && (s.front() == ' ' || s.front() == '\t')) s.remove_prefix(1);
    s = SkipPlus(s);
    double v = 0;
    auto [end, ec] = std::from_chars(s.data(), s.data() + s.size(), v);
    return ec == std::errc() ? v : 0.0;
}

int LeadingInt(std::string_view text) {
    std::string_view s = text;
    while (!s.empty() && (s.front() == ' ' || s.front() == '\t')) s.remove_prefix(1);
    s = SkipPlus(s);
    int v = 0;
    auto [end, ec] = std::from_chars(s.data(), s.data() + s.size(), v);
    // A number outside the range of int is an error too, so "3000000000" gives 0, not a clamped
    // value.
    return ec == std::errc() ? v : 0;
}

}  // namespace numtext
