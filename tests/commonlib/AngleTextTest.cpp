// Angle texts as the waypoint editors show, copy and read them back: the separators between
// degrees, minutes and seconds may be one-byte or two-byte Shift-JIS characters, and each is
// passed over as one character.
#include <gtest/gtest.h>

#include <string>

#include "CommonLib/AngleUnit.h"
#include "CommonLib/NumberText.h"

namespace {

TEST(AngleText, SeparatorsOfOneOrTwoBytesReadAlike) {
    const char* const texts[] = {
        "35\x81\x8B"
        "41'22.20\"",     // the editors' own form
        "35'41'22.20\"",  // one-byte marks
        "35 41 22.20",    // blanks
        "35\x81\x8B"
        "41\x81\x8C"
        "22.20\x81\x8D",  // degree, prime and double prime
        "35\x81\x40"
        "41\x81\x40"
        "22.20",                   // full-width blanks (second byte '@')
        "35\x81\x8B 41' 22.20\"",  // a blank after each mark
    };
    for (const char* text : texts) EXPECT_NEAR(AngleUnit::Parse(text, 0), 35.6895, 1e-9) << text;
}

// Every text an editor shows (decimal degrees, degrees and minutes, degrees-minutes-seconds)
// reads back to the angle within the text's resolution, north and south, east and west.
TEST(AngleText, EditorTextsReadBackWithinTheirResolution) {
    for (double angle = -179.999; angle < 180; angle += 0.7371) {
        char dm[128];
        char dms[128];
        AngleUnit(angle).ToDmString(dm, sizeof dm);
        AngleUnit(angle).ToDmsString(dms, sizeof dms);
        const std::string decimal = numtext::Format("%10.6f", angle);
        EXPECT_NEAR(AngleUnit::Parse(decimal.c_str(), 0), angle, 0.5e-6 + 1e-12) << decimal;
        EXPECT_NEAR(AngleUnit::Parse(dm, 0), angle, 0.0005 / 60 + 1e-12) << dm;
        EXPECT_NEAR(AngleUnit::Parse(dms, 0), angle, 0.005 / 3600 + 1e-12) << dms;
    }
}

}  // namespace
