/*
 * Checks how waypoint symbol names, list positions and numeric codes map to each other for several
 * waypoint record types, first through the free look-up functions and then through ZubData. The
 * tables are compared row by row with tab-separated fixture files, and the look-ups are then held
 * against fixed answers and against the tables themselves. The ZubData test switches models on one
 * object, so its expectations depend on the order of the SetProductID calls.
 */
#include <gtest/gtest.h>

#include <fstream>
#include <set>
#include <string>

#include "control/store/WaypointSymbols.h"
#include "control/store/ZubData.h"
#include "tests/support/RecordingEvents.h"

namespace {

struct FixtureRow {
    int index;
    std::string name;
    int code;
};

// Reads "index TAB name TAB code" lines; '#' starts a comment line.
std::vector<FixtureRow> ReadFixture(const std::string& file) {
    // A file that cannot be opened gives no lines and so no rows, which the size check in
    // ExpectTableMatches then reports.
    std::ifstream in(std::string(PLORIX_TEST_DATA_DIR) + "/" + file, std::ios::binary);
    std::vector<FixtureRow> rows;
    std::string line;
    while (std::getline(in, line)) {
        // A fixture saved with CRLF endings still has its CR here; left in place, it would make a
        // blank line look like a row and std::stoi would throw.
        if (!line.empty() && line.back() == '\r') line.pop_back();
        if (line.empty() || line[0] == '#') continue;
        // The name is what lies between the first and the last tab. For index 0, Airport, 16384, a
        // is 1 and b is 9, so the name is the 7 characters from position 2.
        size_t a = line.find('\t'), b = line.rfind('\t');
        rows.push_back({std::stoi(line.substr(0, a)), line.substr(a + 1, b - a - 1),
                        std::stoi(line.substr(b + 1))});
    }
    return rows;
}

void ExpectTableMatches(std::span<const SymbolEntry> table, const std::string& file) {
    auto rows = ReadFixture(file);
    // Must come before the loop, because rows.size() bounds the access to table.
    ASSERT_EQ(table.size(), rows.size()) << file;
    for (size_t i = 0; i < rows.size(); ++i) {
        EXPECT_EQ(rows[i].index, static_cast<int>(i)) << file;
        EXPECT_EQ(table[i].name, rows[i].name) << file << " row " << i;
        EXPECT_EQ(table[i].code, rows[i].code) << file << " row " << i;
    }
    // A look-up returns one row, so a repeated name or code would leave an entry that cannot be
    // reached and break the round trip below.
    std::set<std::string> names;
    std::set<int> codes;
    for (const SymbolEntry& e : table) {
        EXPECT_TRUE(names.insert(e.name).second) << "duplicate name " << e.name;
        EXPECT_TRUE(codes.insert(e.code).second) << "duplicate code " << e.code;
    }
}

TEST(WaypointSymbols, TablesMatchTheReferenceRowsAndAreUnique) {
    ExpectTableMatches(SymbolTable(), "symbols-large.txt");
    ExpectTableMatches(SymbolTableD103(), "symbols-d103.txt");
}

TEST(WaypointSymbols, CountsPerType) {
    const std::pair<int32_t, int32_t> cases[] = {{4103, 16}, {4104, 126}, {4108, 126}, {4109, 126},
                                                 {4101, 0},  {4110, 0},   {-1, 0},     {0, 0}};
    for (auto [type, count] : cases) EXPECT_EQ(GetSymbolCount(type), count) << type;
}

// One row per look-up: type, operation, argument, expected answer (nullptr = no text).
TEST(WaypointSymbols, LookUps) {
    struct NameCase {
        int32_t type;
        int32_t arg;
        bool byIndex;  // GetSymbolName (index) or SymbolCodeToName (code)
        const char* expected;
    };
    // Indexes for 4104 run from 0 to 125, so 126 and -1 give null. An unknown code instead falls
    // back to the dot, as 99 does in 4108, while a type without a table gives null either way.
    const NameCase names[] = {
        {4104, 0, true, "Airport"},      {4104, 125, true, "Zoo"},
        {4104, 126, true, nullptr},      {4104, -1, true, nullptr},
        {4108, 16384, false, "Airport"}, {4108, 99, false, "Waypoint dot"},
        {4109, 8219, false, "Zoo"},      {4103, 7, false, "wreck"},
        {4103, 0, true, "anchor"},       {4103, 16, true, nullptr},
        {4103, 18, false, "dot"},  // unknown code stays inside the 4103 table
        {4101, 0, true, nullptr},        {4101, 18, false, nullptr},
        {4110, 0, true, nullptr},        {4110, 18, false, nullptr},
        {-1, 18, false, nullptr},
    };
    for (const NameCase& c : names) {
        const char* got =
            c.byIndex ? GetSymbolName(c.type, c.arg) : SymbolCodeToName(c.type, c.arg);
        if (c.expected == nullptr)
            EXPECT_EQ(got, nullptr) << c.type << " " << c.arg;
        else
            EXPECT_STREQ(got, c.expected) << c.type << " " << c.arg;
    }

    struct CodeCase {
        int32_t type;
        const char* name;
        int32_t expected;
    };
    // Names match exactly: "zoo", "Zoo " with its trailing space, the empty name and null all get
    // 18, the code of Waypoint dot. -1 is the answer for types without a table.
    const CodeCase codes[] = {
        {4108, "Zoo", 8219},
        {4108, "zoo", 18},
        {4108, "", 18},
        {4108, nullptr, 18},
        {4104, "Airport", 16384},
        {4109, "Waypoint dot", 18},
        {4108, "Zoo ", 18},
        {4103, "wreck", 7},
        {4103, "Airport", 0},  // unknown name: 4103's own dot
        {4103, "dot", 0},
        {4101, "Waypoint dot", -1},
        {4110, "Waypoint dot", -1},
        {-1, "Airport", -1},
    };
    for (const CodeCase& c : codes)
        EXPECT_EQ(SymbolNameToCode(c.type, c.name), c.expected)
            << c.type << " " << (c.name ? c.name : "(null)");
}

TEST(WaypointSymbols, EveryNameAndCodeRoundTrips) {
    for (int32_t type : {4103, 4104, 4108, 4109}) {
        // The fallback alone would satisfy both checks only for the dot entry, so each other row
        // must really be found.
        for (const SymbolEntry& e : SymbolTableFor(type)) {
            EXPECT_EQ(SymbolNameToCode(type, e.name), e.code);
            EXPECT_STREQ(SymbolCodeToName(type, e.code), e.name);
        }
    }
}

}  // namespace

namespace {

// The control's look-ups follow the selected model's waypoint type.
TEST(ZubDataSymbols, FollowTheModel) {
    RecordingEvents events;
    ZubData data(&events);  // "GPS III Plus": 4104
    EXPECT_EQ(data.GetWaypointSymbolCount(), 126);
    EXPECT_STREQ(data.GetWaypointSymbolName(0), "Airport");
    EXPECT_STREQ(data.GetWaypointSymbolName(125), "Zoo");
    EXPECT_EQ(data.GetWaypointSymbolName(126), nullptr);
    ASSERT_TRUE(data.SetProductID(130));  // eTrex: 4108
    EXPECT_STREQ(data.toWaypointSymbolName(16384), "Airport");
    EXPECT_STREQ(data.toWaypointSymbolName(99), "Waypoint dot");
    EXPECT_EQ(data.toWaypointSymbolNo("Zoo"), 8219);
    ASSERT_TRUE(data.SetProductID(87));  // GPS12: 4103
    EXPECT_EQ(data.GetWaypointSymbolCount(), 16);
    EXPECT_STREQ(data.toWaypointSymbolName(7), "wreck");
    EXPECT_EQ(data.toWaypointSymbolNo("Airport"), 0);
    ASSERT_TRUE(data.SetProductID(41));  // GPS38: 4101
    EXPECT_EQ(data.GetWaypointSymbolCount(), 0);
    EXPECT_EQ(data.toWaypointSymbolName(18), nullptr);
    EXPECT_EQ(data.toWaypointSymbolNo("Waypoint dot"), -1);
    // Set directly, not through SetProductID; the answers are then those of a type without a
    // table.
    data.productId = 0;  // capability mode without an announced waypoint type
    EXPECT_EQ(data.GetWaypointSymbolCount(), 0);
    EXPECT_EQ(data.toWaypointSymbolNo("Waypoint dot"), -1);
}

}  // namespace
