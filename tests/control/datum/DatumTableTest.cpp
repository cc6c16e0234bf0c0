// Every row of the compiled table against the reference list in data/datums.txt.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "CommonLib/NumberText.h"
#include "control/datum/DatumTable.h"
#include "platform/FileOutput.h"

namespace {

// Keeps empty fields, so n tabs always give n + 1 fields: "a\t\tb" becomes "a", "" and "b". The
// views point into the caller's text, which must outlive them.
std::vector<std::string_view> SplitTabs(std::string_view line) {
    std::vector<std::string_view> fields;
    size_t start = 0;
    for (;;) {
        size_t tab = line.find('\t', start);
        // For the last field tab is npos; the count is then far too large and substr cuts it at
        // the end of the line.
        fields.push_back(line.substr(start, tab - start));
        if (tab == std::string_view::npos) return fields;
        start = tab + 1;
    }
}

double Number(std::string_view text) {
    double value = 0;
    EXPECT_TRUE(numtext::ParseDouble(text, value)) << text;
    return value;
}

TEST(DatumTable, EveryRowMatchesTheReferenceList) {
    std::string text;
    ASSERT_TRUE(fileio::ReadWholeFile(PLORIX_TEST_DATA_DIR "/datums.txt", text));
    auto table = DatumTable();
    size_t rows = 0;
    size_t start = 0;
    while (start < text.size()) {
        size_t end = text.find('\n', start);
        // A last line without a newline still counts: its end is taken to be the end of the text.
        std::string_view line(text.data() + start,
                              (end == std::string::npos ? text.size() : end) - start);
        start = end == std::string::npos ? text.size() : end + 1;
        if (line.empty() || line[0] == '#') continue;
        auto f = SplitTabs(line);
        ASSERT_EQ(f.size(), 8u) << line;
        int index = -1;
        ASSERT_TRUE(numtext::ParseInt(f[0], index)) << line;
        // Comments and blank lines do not advance rows, so the listed index must equal the number
        // of data rows read so far.
        ASSERT_EQ(index, static_cast<int>(rows)) << "rows are listed in index order";
        // Must stop the test before the table is indexed with a row it does not have.
        ASSERT_LT(rows, table.size());
        const MapDatumEntry& e = table[rows];
        SCOPED_TRACE(line);
        EXPECT_EQ(e.name, f[1]);
        EXPECT_EQ(e.ellipsoid, f[2]);
        // Exact equality: each number is the double nearest to its decimal text, and the
        // flattening is that of the listed value times 10^-4.
        EXPECT_EQ(e.dA, Number(f[3]));
        EXPECT_EQ(e.dF, Number(f[4]) * 0.0001);
        EXPECT_EQ(e.dX, Number(f[5]));
        EXPECT_EQ(e.dY, Number(f[6]));
        EXPECT_EQ(e.dZ, Number(f[7]));
        ++rows;
    }
    // The loop only sees rows that are listed; the two counts catch a table that is longer than
    // the list.
    EXPECT_EQ(rows, 124u);
    EXPECT_EQ(table.size(), 124u);
}

TEST(DatumTable, LandmarkRows) {
    auto table = DatumTable();
    EXPECT_EQ(table[kDatumFallbackIndex].name, "Tokyo");
    EXPECT_EQ(table[kDatumFallbackIndex].ellipsoid, "Bessel_1841");
    EXPECT_EQ(table[8].name, "Astro Beacon \"E\"");
    const MapDatumEntry& wgs84 = table[121];
    EXPECT_EQ(wgs84.name, "WGS 84");
    // All five differences are zero, which is what makes a conversion to this datum leave
    // coordinates unchanged.
    for (double p : {wgs84.dA, wgs84.dF, wgs84.dX, wgs84.dY, wgs84.dZ}) EXPECT_EQ(p, 0.0);
    size_t longestName = 0, longestEllipsoid = 0;
    for (const MapDatumEntry& e : table) {
        longestName = std::max(longestName, e.name.size());
        longestEllipsoid = std::max(longestEllipsoid, e.ellipsoid.size());
    }
    // With the closing NUL, 21 bytes hold the longest name and 22 the longest ellipsoid.
    EXPECT_EQ(longestName, 20u);
    EXPECT_EQ(longestEllipsoid, 21u);
}

}  // namespace
