// KML 2.2 documents of tracks, waypoints or routes, for viewing in earth browsers. Small writer
// functions without state, each appending its lines (CR LF) to the file being built; each
// returns 1. Every text taken from the data goes into the document UTF-8 encoded and escaped.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "platform/FileOutput.h"

namespace KML {

// Line colour (aabbggrr) of the track or route with index n.
uint32_t LineColour(int n);

int WriteHeader(fileio::TextFileWriter& file, const char* path);
int BeginPlacemark(fileio::TextFileWriter& file, const char* name, bool absolute, uint32_t colour,
                   int width);
// One point of a line: longitude, latitude and altitude, a negative altitude (or one that is not
// a number) as 0. A position off the globe or not a number is left out, and the result is 0.
int WriteCoordinate(fileio::TextFileWriter& file, double latitude, double longitude,
                    double altitude);
int EndPlacemark(fileio::TextFileWriter& file);
int EndDocument(fileio::TextFileWriter& file);
int WriteWaypointHeader(fileio::TextFileWriter& file);
// `id` is the waypoint's 8-bit (code page 932) text; a position off the globe or not a number
// writes nothing, and the result is 0.
int WritePoint(fileio::TextFileWriter& file, const char* id, double latitude, double longitude);
int EndWaypointDocument(fileio::TextFileWriter& file);

// The whole of an 8-bit (code page 932) text as UTF-8. A double-byte character cut in half by
// a field limit at the end of the text is dropped rather than turned into a replacement mark.
std::string ToUtf8(std::string_view text);
// Character data for an element: & < > " ' as references, and the control characters XML does
// not allow (TAB, CR and LF included, so a name stays on its line) as spaces.
std::string Escape(std::string_view utf8);

}  // namespace KML
