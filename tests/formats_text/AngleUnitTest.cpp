/*
 * Checks that angles in degrees turn into text and back without losing more than the text's own
 * precision. One helper produces the text in any of five forms; the tests compare it with fixed
 * expectations, with buffers that are too short, and with what the parser makes of it. Expected
 * texts are written with '^' and converted before use. The last test repeats the round trip on
 * many generated angles while a decimal-comma locale is active for the whole process, then sets
 * the "C" locale again.
 */
#include <gtest/gtest.h>

#include <clocale>
#include <cmath>
#include <random>
#include <string>

#include "CommonLib/AngleUnit.h"
#include "CommonLib/NumberText.h"

namespace {

enum class Form { Dms, Dm, HemiLat, HemiLon, Slash };

// Formats the angle in the given form, telling the formatter it has len bytes. The array really
// has 128, so len must not be larger.
std::string Text(double angle, Form form, int len = 128) {
    // The starting text separates two outcomes: a formatter that gives up leaves "", while one
    // that is given no room leaves "untouched".
    char buf[128] = "untouched";
    AngleUnit a(angle);
    switch (form) {
        case Form::Dms:
            a.ToDmsString(buf, len);
            break;
        case Form::Dm:
            a.ToDmString(buf, len);
            break;
        case Form::HemiLat:
            // The last argument picks the letters: 1 gives N or S, 0 gives E or W.
            a.ToHemisphereString(buf, len, 1);
            break;
        case Form::HemiLon:
            a.ToHemisphereString(buf, len, 0);
            break;
        case Form::Slash:
            a.ToMilliDmsString(buf, len);
            break;
    }
    return buf;
}

// '^' in the expected texts below stands for the two-byte degree mark.
std::string Deg(std::string s) {
    // The search resumes at the position just replaced. That ends as long as the degree mark
    // itself contains no '^'.
    for (size_t i = s.find('^'); i != std::string::npos; i = s.find('^', i))
        s.replace(i, 1, AngleUnit::DegreeMark);
    return s;
}

TEST(AngleUnit, FormsOfTheTable) {
    struct Case {
        double angle;
        Form form;
        const char* text;
    };
    // Worked example: 35.6895 has 0.6895 * 60 = 41.37 minutes, and 0.37 * 60 = 22.2 seconds. The
    // slash form gives those seconds in thousandths, 22200, and drops the sign. In the hemisphere
    // forms zero takes S or W, so N and E need a value above zero.
    const Case cases[] = {
        {35.6895, Form::Dms, "35^41'22.20\""},
        {-139.6917, Form::Dms, "-139^41'30.12\""},
        {35.6895, Form::Dm, "35^41.370'"},
        {-139.6917, Form::Dm, "-139^41.502'"},
        {35.6895, Form::HemiLat, "N35:41:22.20"},
        {-139.6917, Form::HemiLon, "W139:41:30.12"},
        {-33.9, Form::HemiLat, "S33:54:00.00"},
        {151.2, Form::HemiLon, "E151:12:00.00"},
        {35.6895, Form::Slash, "35/41/22200"},
        {-139.6917, Form::Slash, "139/41/30120"},
        {35.5, Form::Dms, "35^30'00.00\""},
        {35.4999999999, Form::Dms, "35^30'00.00\""},
        {-0.5, Form::Dms, "-0^30'00.00\""},
        {-0.5, Form::Dm, "-0^30.000'"},
        {-0.01, Form::Dms, "-0^00'36.00\""},
        {0.0, Form::Dms, "0^00'00.00\""},
        {-0.0, Form::Dms, "0^00'00.00\""},
        {-1e-9, Form::Dms, "0^00'00.00\""},  // rounds to zero: no sign
        {-35.5, Form::Dm, "-35^30.000'"},
        {0.0, Form::HemiLat, "S0:00:00.00"},
        {0.0, Form::HemiLon, "W0:00:00.00"},
        {-33.5, Form::Slash, "33/30/00000"},
        // Rounding carries into minutes and degrees instead of printing 60.
        {35.99999999, Form::Dms, "36^00'00.00\""},
        {35.99999999, Form::Dm, "36^00.000'"},
        {35.99999999, Form::HemiLat, "N36:00:00.00"},
        {-35.99999999, Form::Dms, "-36^00'00.00\""},
        {10.0 + 59.999999 / 60, Form::Dms, "11^00'00.00\""},
        {10.0 + 59.9999999 / 60, Form::Dm, "11^00.000'"},
        {35.99999999, Form::Slash, "35/59/59999"},  // truncated, still below a minute
        {35.999999999999996, Form::Slash, "36/00/00000"},
        {179.99999999, Form::HemiLon, "E180:00:00.00"},
        {std::nan(""), Form::Dms, ""},
        {INFINITY, Form::Slash, ""},
    };
    // For 35.99999999 the seconds are 59.999964: two decimals round that to 60.00, which carries
    // up to 36 degrees, while the slash form cuts it to 59999.
    for (const Case& c : cases)
        EXPECT_EQ(Text(c.angle, c.form), Deg(c.text)) << c.angle << " " << c.text;
}

TEST(AngleUnit, TextThatDoesNotFitLeavesEmptyText) {
    // "35^30'00.00"" is 13 bytes with the two-byte mark, 14 with the NUL.
    EXPECT_EQ(Text(35.5, Form::Dms, 10), "");
    EXPECT_EQ(Text(35.5, Form::Dms, 13), "");
    EXPECT_EQ(Text(35.5, Form::Dms, 14), Deg("35^30'00.00\""));
    EXPECT_EQ(Text(-139.6917, Form::HemiLon, 13), "");
    EXPECT_EQ(Text(-139.6917, Form::HemiLon, 14), "W139:41:30.12");
    // This text has 12 characters and needs a thirteenth byte for the NUL, so a length of 12
    // fails.
    EXPECT_EQ(Text(-139.6917, Form::Slash, 12), "");
    EXPECT_EQ(Text(-139.6917, Form::Slash, 16), "139/41/30120");
    // Nothing is written for no room at all.
    EXPECT_EQ(Text(35.5, Form::Dm, 0), "untouched");
    AngleUnit(1.0).ToDmsString(nullptr, 10);  // reported, no crash
}

TEST(AngleUnit, ParsesEveryFormAndTypedTexts) {
    struct Case {
        const char* text;
        int milli;
        double value;
    };
    // A milli of 1 means the last field is in thousandths of a second, so 22200 is read as 22.2. A
    // lone number is degrees, missing fields count as zero, and a leading S, W or minus makes the
    // value negative. Text without a finite number gives 0.
    const Case cases[] = {
        {"S33:52:00.00", 0, -(33 + 52.0 / 60)},
        {"N35:41:22.20", 0, 35.6895},
        {"W139:41:30.12", 0, -139.6917},
        {"E139:41:30.12", 0, 139.6917},
        {"35/41/22200", 1, 35.6895},
        {"abc", 0, 0},
        {"", 0, 0},
        {"12", 0, 12},
        {"12^30'", 0, 12.5},
        {"35^41'22.20\"", 0, 35.6895},
        {"-139^41'30.12\"", 0, -139.6917},
        {"-0^30'00.00\"", 0, -0.5},
        {"35^41.370'", 0, 35.6895},
        {"-139^41.502'", 0, -139.6917},
        {"35:41:22.20", 0, 35.6895},
        {"35 41 22.2", 0, 35.6895},
        {"35^ 41' 22.2\"", 0, 35.6895},
        {"35.6895", 0, 35.6895},
        {"-35.5", 0, -35.5},
        {"  12.25", 0, 12.25},
        {"N 35.5", 0, 35.5},
        // A double-byte prefix whose second byte is 'S' (0x83 0x53) does not make it south.
        {"\x83\x53 35.5", 0, 35.5},
        {"-inf", 0, 0},
        {"nan", 0, 0},
    };
    for (const Case& c : cases) {
        EXPECT_NEAR(AngleUnit::Parse(Deg(c.text).c_str(), c.milli), c.value, 1e-9) << c.text;
        // The constructor taking text must agree with the static Parse.
        EXPECT_NEAR(AngleUnit(Deg(c.text).c_str(), c.milli).GetValue(), c.value, 1e-9) << c.text;
    }
    EXPECT_EQ(AngleUnit::Parse(nullptr, 0), 0);
}

// The minutes after the degree mark and the seconds after the apostrophe are below 60.
bool FieldsBelowSixty(const std::string& text) {
    // Returns false when either mark is missing, so a malformed or empty text fails the check as
    // well.
    const size_t mark = text.find(AngleUnit::DegreeMark);
    const size_t quote = text.find('\'');
    if (mark == std::string::npos || quote == std::string::npos) return false;
    // Skips the two bytes of the degree mark to reach the minutes.
    if (numtext::LeadingDouble(text.substr(mark + 2)) >= 60) return false;
    // In the Dm form the apostrophe is the last character, so there are no seconds left to check.
    return quote + 1 == text.size() || numtext::LeadingDouble(text.substr(quote + 1)) < 60;
}

TEST(AngleUnit, EveryFormReadsBackUnderACommaLocale) {
    // The host's decimal comma must not reach the texts, nor the parser.
    ASSERT_TRUE(std::setlocale(LC_ALL, "de_DE.UTF-8") || std::setlocale(LC_ALL, "fr_FR.UTF-8"))
        << "a comma locale (Debian package locales-all) is needed";
    // The fixed seed repeats the same angles on each run, so a failure can be reproduced.
    std::mt19937_64 rng(2026);
    std::uniform_real_distribution<double> any(-180.0, 180.0);
    const double secondsDeg = 1.0 / 3600;
    for (int i = 0; i < 20000; ++i) {
        // Whole-minute and near-minute values as well as arbitrary ones.
        double v = any(rng);
        // Lands 1e-10 degrees above or below a whole minute, where rounding has to carry instead
        // of printing 60.
        if (i % 4 == 1) v = std::round(v * 60) / 60 + (i % 8 == 1 ? 1e-10 : -1e-10);
        // Shrinks the angle so that many values fall between -1 and 1, where the degrees print as
        // 0 and the minus sign is easily lost. For example, 123.46 becomes 123.4 and then 1.234 or
        // -1.234.
        if (i % 4 == 2) v = std::trunc(v * 10) / 10 * (i % 8 == 2 ? 1 : -1) * 0.01;  // |v| < 1.8
        const double back[] = {
            AngleUnit::Parse(Text(v, Form::Dms).c_str(), 0),
            AngleUnit::Parse(Text(v, Form::HemiLon).c_str(), 0),
        };
        // Two decimals of a second round by at most 0.005 seconds, so 0.006 leaves a little slack.
        // The Dm limit below follows the same way from three decimals of a minute.
        for (double b : back) ASSERT_NEAR(b, v, 0.006 * secondsDeg) << v;
        ASSERT_NEAR(AngleUnit::Parse(Text(v, Form::Dm).c_str(), 0), v, 0.0006 / 60) << v;
        // The slash form has no sign, hence fabs. It truncates, so it may be off by almost a full
        // thousandth of a second rather than half of one.
        ASSERT_NEAR(AngleUnit::Parse(Text(v, Form::Slash).c_str(), 1), std::fabs(v),
                    0.0011 * secondsDeg)
            << v;
        // Between -1 and 0 as elsewhere, a text that reads back as non-zero keeps the sign.
        for (Form f : {Form::Dms, Form::Dm}) {
            const double b = AngleUnit::Parse(Text(v, f).c_str(), 0);
            // A tiny negative angle may print as plain zero without a sign, so zero is exempt from
            // the sign check.
            if (b != 0) {
                ASSERT_EQ(std::signbit(b), std::signbit(v)) << v;
            }
        }
        ASSERT_TRUE(FieldsBelowSixty(Text(v, Form::Dms))) << Text(v, Form::Dms);
        ASSERT_TRUE(FieldsBelowSixty(Text(v, Form::Dm))) << Text(v, Form::Dm);
    }
    // The locale applies to the whole process, so tests that run afterwards would otherwise
    // inherit the decimal comma.
    std::setlocale(LC_ALL, "C");
}

}  // namespace
