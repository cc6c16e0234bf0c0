// The track times every format that carries times is tried with: the edges of the receiver's
// time base, of 32-bit seconds since 1970 and of the formats' two-digit years.
#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <ostream>
#include <string>
#include <vector>

#include "CommonLib/PlorixFile.h"

namespace tracktimes {

struct TimeCase {
    const char* name;
    int64_t utc;  // seconds since 1970-01-01 UTC
    // A track point holds it (its time counts 32-bit seconds since 1989-12-31).
    bool pointHolds;
    // POT and PCX5 write it: their two-digit years read 00-69 as 2000-2069, 70-99 as 19xx.
    bool twoDigitYear;
    // IGC writes it: its date line names 2000 to 2099.
    bool igcDate;
};

inline void PrintTo(const TimeCase& c, std::ostream* os) {
    *os << c.name;
}

inline const std::vector<TimeCase>& Cases() {
    static const std::vector<TimeCase> cases = {
        {"1990_06_15_12_34_56", 645453296, true, true, false},
        {"2000_01_01_00_00_00", 946684800, true, true, true},
        {"2038_01_19_03_14_07", 2147483647, true, true, true},
        {"2038_01_19_03_14_08", 2147483648, true, true, true},
        {"2040_02_29_12_00_00", 2214129600, true, true, true},
        {"2057_12_31_23_59_59", 2777068799, true, true, true},
        {"2069_12_31_23_59_59", 3155759999, false, true, true},
        {"2070_01_01_00_00_00", 3155760000, false, false, true},
    };
    return cases;
}

inline std::string Name(const ::testing::TestParamInfo<TimeCase>& info) {
    return std::string("t") + info.param.name;
}

// One track of one point at 35.5 N, 139.25 E, 10 m with that time.
inline PlorixFile OnePoint(int64_t utc) {
    PlorixFile d;
    d.AddTrack(1);
    d.SetTrackDataCount(0, 1);
    d.SetTrackPosition(0, 0, 1, 35.5, 139.25, 10);
    d.SetTrackGarminTime(0, 0, static_cast<int>(utc - PlorixFile::kGarminEpoch));
    return d;
}

}  // namespace tracktimes
