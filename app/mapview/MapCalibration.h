// The calibration file of a bitmap map ("<base>.dat"): lines "key = value" giving the latitude
// of the top and bottom edges and the longitude of the left and right edges.
#pragma once

#include <string>
#include <string_view>
#include <vector>

struct GeoBounds {
    double west = -180, north = 90, east = 180, south = -90;
    bool operator==(const GeoBounds&) const = default;
};

// True when every bound is finite, north is above south, east is east of west, and the spans
// between them are finite too (the projection divides by them).
bool IsGeoBox(const GeoBounds& bounds);

// The lines of a text as a reader with a buffer of maxLength + 1 bytes sees them: each line
// without its line end (LF or CR LF), a longer line cut into pieces of maxLength characters.
std::vector<std::string_view> TextPieces(std::string_view text, size_t maxLength);

// Sets the bounds that the text's lines name ("ido_top", "kei_left", "ido_bottom",
// "kei_right"), in any order; a bound no line names keeps its value. Lines are read in pieces
// of at most 63 characters. Answers how many lines named a bound: 0 for a text that is no
// calibration.
int ReadCalibrationText(std::string_view text, GeoBounds& bounds);

// The seven lines of the file, CR LF ended, numbers as "%f" in the "C" locale.
std::string CalibrationText(const GeoBounds& bounds, int width, int height);
