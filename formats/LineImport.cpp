/*
 * Turns an import file into lines, a line into owned field strings and a field's leading digits
 * into a number, with 0 standing for a field that is missing or out of range.
 */
#include "formats/LineImport.h"

#include <cmath>
#include <limits>

#include "CommonLib/NumberText.h"
#include "formats/vxstring.h"

namespace lineimport {

ImportLines::ImportLines(const char* path) {
    if (path && file_.Open(path)) count_ = file_.CountLines();
}

bool ImportLines::Next(std::string_view& line) {
    if (read_ >= count_) return false;
    const int n = file_.ReadLine(buf_, static_cast<int>(sizeof buf_));
    if (n < 0) return false;
    ++read_;
    line = std::string_view(buf_, static_cast<size_t>(n));
    return true;
}

std::vector<std::string> SplitFields(std::string_view line, const char* delimiters) {
    std::vector<std::string> fields;
    // The tokens need a zero-terminated text, which a view need not be.
    const std::string text(line);
    VXStrToken tokens(text.c_str(), delimiters);
    while (const char* field = tokens.NextToken(0)) fields.emplace_back(field);
    return fields;
}

int NumberAt(std::string_view text, size_t at) {
    return at < text.size() ? numtext::LeadingInt(text.substr(at)) : 0;
}

int64_t LeadingWhole(std::string_view text) {
    // Doubles hold every whole number up to 2^53 exactly; far beyond any time or count.
    const double v = std::trunc(numtext::LeadingDouble(text));
    constexpr double kLimit = 9007199254740992.0;
    // Negated so that NaN, which fails both comparisons, gives 0 too; casting it to an integer
    // would be undefined.
    if (!(v > -kLimit && v < kLimit)) return 0;
    return static_cast<int64_t>(v);
}

}  // namespace lineimport
