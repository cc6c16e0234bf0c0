// POT: one position record per line, fields "key=value" separated by "/".
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

// One POT record, read from or written to one line.
class POT {
  public:
    // Record kinds, as derived on reading and chosen by the caller on writing.
    static constexpr int kTrackPoint = 1;
    static constexpr int kWaypoint = 2;
    static constexpr int kRouteWaypoint = 3;
    static constexpr int32_t kNoAddress = -9999;
    // Lines are cut to this length on writing.
    static constexpr size_t kMaxLine = 255;

    POT() = default;
    // Parses one line; an unusable line gives a record of kind 0.
    explicit POT(const char* line);
    POT(int kind, double latitude, double longitude, double altitude, double deg, short radius,
        int32_t address, int64_t time, const char* text);

    // Each writes the record's line of that layout into buffer, cut to size - 1 characters,
    // and answers 1; or 0, with an empty buffer, for a record the layout cannot express (see
    // CanWrite; for the datum line, a shift no int holds).
    int FormatTrackPoint(char* buffer, int size) const;
    int FormatWaypoint(char* buffer, int size) const;
    int FormatRouteWaypoint(char* buffer, int size) const;
    static int FormatDatumLine(const char* datumName, const char* ellipsoidName, double dA,
                               double dF, double dX, double dY, double dZ, char* buffer, int size);
    // Whether the record can stand in the line layout of that kind: a position on the globe, an
    // altitude of five characters, and for a track point a time whose two-digit year reads
    // back as written (1970 to 2069). Nothing is ever wrapped or cut into a false value.
    bool CanWrite(int layout) const;
    // The same lines as strings, already cut to kMaxLine; empty when CanWrite says no.
    std::string TrackPointLine() const;
    std::string WaypointLine() const;
    std::string RouteWaypointLine() const;
    static std::string DatumLine(const char* datumName, const char* ellipsoidName, double dA,
                                 double dF, double dX, double dY, double dZ);

    // Copies at most n characters of the text into a zeroed buffer; nothing when there is none.
    void GetText(char* buffer, int n) const;

    static int KeyEquals(std::string_view text, const char* name, int n);
    static char ToUpper(char c);
    static double ParseAngle(std::string_view text);
    static void SplitAngle(double angle, int* degrees, int* minutes, int* seconds, int* tenths);
    // ID and comment of a waypoint's text: the ID ends at the first colon within the ID field
    // (idSize - 1 characters); without one the ID is the first six characters.
    static void SplitKeyValue(const char* text, char* id, int idSize, char* comment,
                              int commentSize);

    double latitude = 0;
    double longitude = 0;
    double altitude = 0;
    double DEG = 0;
    short radius = 0;
    // Seconds since 1970-01-01, the written date and time taken as UTC; 64 bits, since two-digit
    // years reach 2069.
    int64_t time = 0;
    std::optional<std::string> text;
    int32_t address = kNoAddress;
    int kind = 0;
    // False when a PDATE or PTIME field could not be read; such a record is not imported.
    bool timeValid = true;

  private:
    void Parse(std::string_view line);
    void DeriveKind();
};
