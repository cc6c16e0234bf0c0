/*
 * Converts between calibration text and GeoBounds. Reading splits the text with TextPieces and
 * matches each piece's key by prefix; IsGeoBox is a separate test, which the caller applies to the
 * result before using it.
 */
#include "app/mapview/MapCalibration.h"

#include <cmath>

#include "CommonLib/NumberText.h"
#include "platform/FileOutput.h"

namespace {

constexpr size_t kCalibrationPiece = 63;

bool StartsWith(std::string_view text, std::string_view prefix) {
    return text.substr(0, prefix.size()) == prefix;
}

}  // namespace

bool IsGeoBox(const GeoBounds& b) {
    // Two finite bounds can still have an infinite difference, such as 1e308 and -1e308, so the
    // spans are tested too.
    return std::isfinite(b.west) && std::isfinite(b.north) && std::isfinite(b.east) &&
           std::isfinite(b.south) && b.north > b.south && b.east > b.west &&
           std::isfinite(b.north - b.south) && std::isfinite(b.east - b.west);
}

std::vector<std::string_view> TextPieces(std::string_view text, size_t maxLength) {
    // The pieces are views into the caller's text, which must outlive them.
    std::vector<std::string_view> pieces;
    // A length of 0 would never shorten a line, and the inner loop would not end.
    if (maxLength == 0) return pieces;
    while (!text.empty()) {
        const size_t end = text.find('\n');
        std::string_view line = text.substr(0, end);
        text = end == std::string_view::npos ? std::string_view() : text.substr(end + 1);
        if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
        // A reader with a short buffer sees a long line as several lines.
        do {
            pieces.push_back(line.substr(0, maxLength));
            line.remove_prefix(std::min(line.size(), maxLength));
        } while (!line.empty());
    }
    return pieces;
}

int ReadCalibrationText(std::string_view text, GeoBounds& bounds) {
    int named = 0;
    for (std::string_view piece : TextPieces(text, kCalibrationPiece)) {
        const size_t eq = piece.find('=');
        if (eq == std::string_view::npos) continue;
        const std::string_view key = piece.substr(0, eq);
        std::string_view value = piece.substr(eq + 1);
        // The value stops at a second '=', so "kei_left=139.5=x" yields "139.5".
        value = value.substr(0, value.find('='));
        const double v = numtext::LeadingDouble(value);
        if (StartsWith(key, "ido_top"))
            bounds.north = v;
        else if (StartsWith(key, "ido_bottom"))
            bounds.south = v;
        else if (StartsWith(key, "kei_left"))
            bounds.west = v;
        else if (StartsWith(key, "kei_right"))
            bounds.east = v;
        else
            continue;
        // Counts lines, not distinct bounds: a repeated key counts twice and its last value wins.
        ++named;
    }
    return named;
}

std::string CalibrationText(const GeoBounds& b, int width, int height) {
    fileio::TextFileWriter out;
    out.Line(";");
    out.Line(numtext::Format("ido_top = %f", b.north));
    out.Line(numtext::Format("kei_left = %f", b.west));
    out.Line(numtext::Format("ido_bottom = %f", b.south));
    out.Line(numtext::Format("kei_right = %f", b.east));
    // ReadCalibrationText skips the two size lines, as their keys match none of its prefixes.
    out.Line(numtext::Format("bitmap_width = %d", width));
    out.Line(numtext::Format("bitmap_height = %d", height));
    return out.text();
}
