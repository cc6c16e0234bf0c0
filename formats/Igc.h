// IGC flight-recorder files: the B records (one position fix each), the HFDTE date line, the
// header lines of an export, and a line of this program's own that separates track legs.
//
// Every line of a file is untrusted: a record is taken only when each of its fields has its
// layout and lies in its range; anything else is ignored like an unknown record.
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

class IGC {
  public:
    // The line written after each leg of a track; the fixes after it belong to the next leg.
    static constexpr const char* kLegSeparator = "LXCG     TRX0";
    // ParseLine results.
    static constexpr int kOther = 0;
    static constexpr int kDate = 1;
    static constexpr int kFix = 2;
    static constexpr int kSeparator = 3;

    IGC() = default;
    virtual ~IGC() = default;

    // No items, base date 0, the fix being decoded cleared.
    void Clear();
    // kFix (the fix is left in the decoded fields, see GetFix), kDate (the base date is set),
    // kSeparator, or kOther for every other line, a malformed one included.
    int ParseLine(const char* line);
    // One fix as read, with its leg number (from 1).
    struct Fix {
        double latitude = 0;
        double longitude = 0;
        double altitude = 0;
        int32_t time = 0;  // seconds since 1989-12-31 00:00:00 UTC
        int16_t segment = 0;
    };
    // Hands every fix of a file to `take` in file order, without keeping any; the reading
    // stops early when `take` answers false. 1 when the file was opened and read and holds at
    // least one line, else 0 (also after a read fault, whatever was handed on before it).
    int ReadFixes(const char* path, const std::function<bool(const Fix&)>& take);
    // Reads every fix of a file as an item (ReadFixes into the item list).
    int ReadFile(const char* path);

    int GetCount() const { return static_cast<int>(items_.size()); }
    // Item i; false, with every output 0, for an index outside 0..count - 1.
    bool GetData(int i, double* latitude, double* longitude, double* altitude, int* time,
                 short* segment) const;
    // The fix last decoded by ParseLine; its time counts seconds since 1989-12-31 00:00:00 UTC.
    void GetFix(double* latitude, double* longitude, double* altitude, int* time) const;

    // The A record that opens the file (readers refuse a file without one), then the datum and
    // competition ID lines of those values that have fewer than 128 characters; every line
    // ends with CR LF.
    static std::string MakeHeader(const char* competitionId, const char* datumName);
    // Times are seconds since 1970-01-01 UTC, broken down without any zone shift. Each writes
    // its line without line end into the buffer, at most size - 1 characters and a NUL.
    // MakeDateRecord: 1, or 0 (buffer emptied) for a date outside 2000..2099.
    static int MakeDateRecord(int64_t time, char* buffer, int size);
    // 1, or 0 (buffer emptied) for a position off the globe or not a number, or an altitude
    // that does not round into the five characters of its field (-9999..99999).
    static int MakeBRecord(double latitude, double longitude, double altitude, int64_t time,
                           char* buffer, int size);

    // Whether a time (seconds since 1970 UTC) can stand in a B record with its date: the date
    // line's two-digit year names 2000 to 2099.
    static bool IsWritableTime(int64_t time);

  private:
    using Item = Fix;

    int ParseFix(const char* line, size_t length);
    int ParseDate(const char* line, size_t length);

    std::vector<Item> items_;
    // The fix being decoded.
    double latitude_ = 0;
    double longitude_ = 0;
    double altitude_ = 0;
    int32_t time_ = 0;
    // 00:00 UTC of the last date line, in seconds since 1989-12-31 00:00:00 UTC.
    int64_t baseDate_ = 0;
    // Days the fixes after the last date line have passed midnight, and the time of day of the
    // last fix (-1: none yet; a date line does not forget it).
    int32_t daysPassed_ = 0;
    int32_t lastTimeOfDay_ = -1;
};
