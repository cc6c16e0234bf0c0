#include <gtest/gtest.h>

#include <cstring>
#include <set>

#include "control/store/ModelTable.h"
#include "control/store/ZubData.h"

namespace {

// The cases below fill this by position, so the field order must match their braces and the order
// in Look.
struct Lookups {
    int32_t waypointType, routeHeaderType, charsetKind, canChangeSpeed;
    bool usesTrackHeaders;
};

Lookups Look(const ZubData& z) {
    return {z.GetWaypointType(), z.GetRouteHeaderType(), z.GetCharsetKind(), z.CanChangeSpeed(),
            z.UsesTrackHeaders()};
}

// Uses EXPECT throughout, so one run reports every answer that differs, labelled with the case in
// what.
void ExpectLookups(const ZubData& z, Lookups want, const char* what) {
    Lookups got = Look(z);
    EXPECT_EQ(got.waypointType, want.waypointType) << what;
    EXPECT_EQ(got.routeHeaderType, want.routeHeaderType) << what;
    EXPECT_EQ(got.charsetKind, want.charsetKind) << what;
    EXPECT_EQ(got.canChangeSpeed, want.canChangeSpeed) << what;
    EXPECT_EQ(got.usesTrackHeaders, want.usesTrackHeaders) << what;
}

}  // namespace

TEST(ModelTable, HasItsRowsInOrderWithNamesThatFit) {
    // Must be an ASSERT: the checks below index rows up to 38 and would read past a shorter table.
    ASSERT_EQ(ModelTable.size(), 39u);
    EXPECT_EQ(ModelTable[0].productId, 87);
    EXPECT_STREQ(ModelTable[0].name, "GPS12");
    EXPECT_EQ(ModelTable[10].productId, 96);
    // Product ID 96 belongs to another row too, and FindModel(96) returns that one, so this row is
    // reached by index only.
    EXPECT_STREQ(ModelTable[10].name, "GPS48");
    EXPECT_STREQ(ModelTable[28].name, "eTrex Legend Japan");
    EXPECT_EQ(ModelTable[37].waypointType, 4110);
    EXPECT_EQ(ModelTable[38].productId, 299);
    std::set<int32_t> kinds, waypointTypes, routeTypes;
    for (const ModelEntry& row : ModelTable) {
        // ID 0 is reserved: in ZubData it selects capability mode, so a row with that ID would be
        // ambiguous.
        EXPECT_NE(row.productId, 0);
        // Strictly less, because the array must also hold the terminating null.
        EXPECT_LT(std::strlen(row.name), sizeof row.name);
        EXPECT_EQ(row.speedChange, row.routeHeaderType == 4202 ? 1 : 0) << row.name;
        kinds.insert(row.charsetKind);
        waypointTypes.insert(row.waypointType);
        routeTypes.insert(row.routeHeaderType);
    }
    // The sets are compared for equality, so a row that brings in a new type, or the loss of the
    // last row using one, fails here until the list is updated.
    EXPECT_EQ(kinds, (std::set<int32_t>{1, 2}));
    EXPECT_EQ(waypointTypes, (std::set<int32_t>{4101, 4103, 4104, 4108, 4109, 4110}));
    EXPECT_EQ(routeTypes, (std::set<int32_t>{4201, 4202}));
}

TEST(ModelTable, FirstMatchingRowWins) {
    ASSERT_NE(FindModel(96), nullptr);
    EXPECT_STREQ(FindModel(96)->name, "GPS12XL(2)");
    EXPECT_EQ(FindModel(0), nullptr);
    EXPECT_EQ(FindModel(1000), nullptr);
}

TEST(ZubDataModel, FreshObjectIsAGpsIIIPlus) {
    ZubData z(nullptr);
    EXPECT_EQ(z.productId, 119);
    EXPECT_EQ(z.lastError, 0);
    EXPECT_EQ(z.limitSpeed, 9600);
    EXPECT_EQ(z.GetTrackPointType(), 4300);
    EXPECT_EQ(z.GetTrackHeaderType(), 4310);
    EXPECT_TRUE(z.tracks.empty() && z.waypoints.empty() && z.routes.empty());
    ExpectLookups(z, {4104, 4201, 1, 0, false}, "fresh");
}

TEST(ZubDataModel, LookupsBySelectedModel) {
    struct Case {
        const char* what;
        int32_t capWaypoint, capRoute;  // set before the product ID
        int32_t productId;              // written directly, as identification does
        int32_t setProductId;           // then SetProductID with this, unless -1
        bool setAnswer;
        Lookups want;
    };
    // The answer of SetProductID depends on the mode, not only on whether the ID has a row. ID
    // 1000 has none: with model 119 selected the call answers false, but in capability mode it
    // answers true, and both times the lookups stay as they were. ID 130 has a row, so it replaces
    // the capability values and the waypoint type goes from 4109 to 4108. Capability mode reports
    // speed change as 1 even while both types are still -1.
    const Case cases[] = {
        {"96 finds GPS12XL(2), not GPS48", -1, -1, 119, 96, true, {4103, 4201, 1, 0, false}},
        {"GPS12XLJ katakana", -1, -1, 119, 105, true, {4103, 4201, 2, 0, false}},
        {"Pocket Mini katakana, speed", -1, -1, 119, 153, true, {4108, 4202, 2, 1, true}},
        {"GPSmap60Cx D110", -1, -1, 119, 292, true, {4110, 4202, 1, 1, true}},
        {"unknown id keeps the model", -1, -1, 119, 1000, false, {4104, 4201, 1, 0, false}},
        {"SetProductID(0) is not capability mode",
         -1,
         -1,
         119,
         0,
         false,
         {4104, 4201, 1, 0, false}},
        {"capability mode", 4109, 4202, 0, -1, true, {4109, 4202, 1, 1, true}},
        {"capability mode survives unknown id",
         4109,
         4202,
         0,
         1000,
         true,
         {4109, 4202, 1, 1, true}},
        {"known id ends capability mode", 4109, 4202, 0, 130, true, {4108, 4202, 1, 1, true}},
        {"capability mode never filled", -1, -1, 0, -1, true, {-1, -1, 1, 1, false}},
        {"identified id outside the table", -1, -1, 500, -1, true, {4101, 4201, 1, 0, false}},
    };
    for (const Case& c : cases) {
        // A new object per case, so that no selection or capability value carries over.
        ZubData z(nullptr);
        z.capWaypointType = c.capWaypoint;
        z.capRouteHeaderType = c.capRoute;
        z.productId = c.productId;
        if (c.setProductId != -1) {
            EXPECT_EQ(z.SetProductID(c.setProductId), c.setAnswer) << c.what;
        }
        ExpectLookups(z, c.want, c.what);
    }
}

TEST(ZubDataModel, WaypointTypeChangeHoldsForOneObjectOnly) {
    ZubData first(nullptr), second(nullptr);
    ASSERT_TRUE(first.SetProductID(111));
    ASSERT_TRUE(second.SetProductID(111));
    EXPECT_TRUE(first.SetModelWaypointType(4109));
    EXPECT_EQ(first.GetWaypointType(), 4109);
    EXPECT_EQ(second.GetWaypointType(), 4108);
    // The shared row keeps 4108, which shows that the override is held in the object and not
    // written to the table.
    EXPECT_EQ(ModelTable[16].waypointType, 4108);
    // The change belongs to the model it was made for.
    ASSERT_TRUE(first.SetProductID(130));
    EXPECT_EQ(first.GetWaypointType(), 4108);
    // Going back to 111 brings 4109 back: selecting another model hides the override but does not
    // discard it.
    ASSERT_TRUE(first.SetProductID(111));
    EXPECT_EQ(first.GetWaypointType(), 4109);
}

TEST(ZubDataModel, WaypointTypeChangeOutsideTheTable) {
    ZubData z(nullptr);
    z.productId = 500;
    // Without a row there is no model to attach the change to, so it is refused and the default
    // 4101 remains.
    EXPECT_FALSE(z.SetModelWaypointType(4109));
    EXPECT_EQ(z.GetWaypointType(), 4101);
    z.productId = 0;
    z.capWaypointType = 4109;
    // In capability mode the call accepts the type already held, 4109, and refuses 4108 without
    // altering anything.
    EXPECT_TRUE(z.SetModelWaypointType(4109));
    EXPECT_FALSE(z.SetModelWaypointType(4108));
    EXPECT_EQ(z.GetWaypointType(), 4109);
}

TEST(ZubDataModel, SpeedLimitAndAbortAreStoredAsGiven) {
    ZubData z(nullptr);
    z.SetLimitSpeed(115200);
    EXPECT_EQ(z.limitSpeed, 115200);
    z.SetLimitSpeed(9600);
    EXPECT_EQ(z.limitSpeed, 9600);
    z.AbortTransfer();
    EXPECT_TRUE(z.abortFlag.IsSet());
}
