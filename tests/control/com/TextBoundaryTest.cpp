// Texts crossing the control's interface: UTF-16 outside, code page 932 in the stores, cut to
// the store's fields on character boundaries; a null BSTR is the empty text.
#include <gtest/gtest.h>

#include "app/host/ZelnikHost.h"
#include "control/com/ZelnikCtrl.h"
#include "control/com/ZelnikIds.h"
#include "platform/CodePage.h"

using namespace com;

namespace {

// A host wrapper around a control made in the test, without the registry.
class HostedControl {
  public:
    HostedControl() {
        CZelnikCtrl* ctrl = CZelnikCtrl::Create();
        EXPECT_EQ(host.Attach(ctrl), S_OK);
        ctrl->Release();
    }
    TZelnik host;
};

std::u16string Repeat(std::u16string_view s, int n) {
    std::u16string out;
    for (int i = 0; i < n; ++i) out += s;
    return out;
}

size_t Cp932Bytes(std::u16string_view s) {
    return codepage::Utf16ToCp932(s).size();
}

}  // namespace

TEST(ZelnikText, JapaneseTextRoundTripsThroughTheStores) {
    HostedControl c;
    TZelnik& z = c.host;
    ASSERT_TRUE(
        z.AddWaypoint(u"東京タワー", u"ﾃｽﾄ 展望台 100m", 35.6586, 139.7454, 150, 18, 3, 25));
    EXPECT_EQ(z.GetWaypointID(0), u"東京タワー");
    EXPECT_EQ(z.GetWaypointComment(0), u"ﾃｽﾄ 展望台 100m");
    ASSERT_TRUE(z.AddTrack(u"富士山"));
    EXPECT_EQ(z.GetTrackName(0), u"富士山");
    ASSERT_TRUE(z.AddRoute(u"箱根ルート"));
    ASSERT_TRUE(z.AddRouteWaypoint(0, u"芦ノ湖", u"湖畔", 35.2, 139.0, 725, 8, 1, 0));
    EXPECT_EQ(z.GetRouteName(0), u"箱根ルート");
    EXPECT_EQ(z.GetRouteWaypointID(0, 0), u"芦ノ湖");
    EXPECT_EQ(z.GetRouteWaypointComment(0, 0), u"湖畔");
    // Positions come back in the selected datum they went in with.
    EXPECT_NEAR(z.GetWaypointLatitude(0), 35.6586, 1e-6);
    EXPECT_NEAR(z.GetWaypointLongitude(0), 139.7454, 1e-6);
    EXPECT_NEAR(z.GetWaypointAltitude(0), 150, 1e-6);
    EXPECT_EQ(z.GetWaypointSmbl(0), 18);
    EXPECT_EQ(z.GetWaypointDspl(0), 3);
    EXPECT_EQ(z.GetWaypointDst(0), 25.0);
    EXPECT_NEAR(z.GetRouteWaypointLatitude(0, 0), 35.2, 1e-6);
    EXPECT_EQ(z.GetRouteWaypointSmbl(0, 0), 8);
    EXPECT_EQ(z.GetRouteWaypointDspl(0, 0), 1);
    // Out of range the position getters answer for themselves.
    EXPECT_EQ(z.GetRouteWaypointLatitude(0, 1), -9999.9);
    EXPECT_EQ(z.GetRouteWaypointDst(1, 0), -1.0);
}

TEST(ZelnikText, TextsAreCutToTheirFieldsOnCharacterBoundaries) {
    struct Case {
        std::u16string in;
        size_t identBytes;    // what an ident keeps (23 at most)
        size_t commentBytes;  // what a comment keeps (63 at most)
    };
    const Case cases[] = {
        {Repeat(u"A", 30), 23, 30},          // 30 characters keep their first 23 bytes
        {Repeat(u"A", 22) + u"漢", 22, 24},  // the kanji would end at byte 24: dropped
        {Repeat(u"漢", 12), 22, 24},         // 11 whole kanji
        {Repeat(u"ｶ", 30), 23, 30},          // single-byte katakana cut anywhere
        {Repeat(u"A", 62) + u"字字", 23, 62}, {Repeat(u"字", 40), 22, 62},
    };
    for (const Case& c : cases) {
        HostedControl h;
        TZelnik& z = h.host;
        ASSERT_TRUE(z.AddWaypoint(c.in, c.in, 0, 0, 0, 0, 0, 0));
        const std::u16string ident = z.GetWaypointID(0);
        const std::u16string comment = z.GetWaypointComment(0);
        EXPECT_EQ(Cp932Bytes(ident), c.identBytes);
        EXPECT_EQ(Cp932Bytes(comment), c.commentBytes);
        EXPECT_EQ(ident, c.in.substr(0, ident.size()));  // a prefix, no replacement character
        EXPECT_EQ(comment, c.in.substr(0, comment.size()));
        ASSERT_TRUE(z.AddTrack(c.in));
        EXPECT_EQ(z.GetTrackName(0), ident);
        ASSERT_TRUE(z.AddRoute(c.in));
        EXPECT_EQ(z.GetRouteName(0), comment);
    }
}

TEST(ZelnikText, NullTextArgumentsAreEmptyTexts) {
    CZelnikCtrl* ctrl = CZelnikCtrl::Create();
    BSTR none = nullptr;
    VARIANT byRef = RefBstr(&none);
    VARIANT byValue;
    byValue.vt = VT_BSTR;
    byValue.bstrVal = nullptr;
    for (VARIANT arg : {byRef, byValue}) {
        DISPPARAMS p{&arg, nullptr, 1, 0};
        VariantList r(1);
        ASSERT_EQ(ctrl->Invoke(zelnik::AddTrack, DISPATCH_METHOD, &p, &r[0], nullptr), S_OK);
        EXPECT_EQ(r[0].boolVal, VARIANT_TRUE);
        ASSERT_EQ(ctrl->Invoke(zelnik::toWaypointSymbolNo, DISPATCH_METHOD, &p, &r[0], nullptr),
                  S_OK);
        EXPECT_EQ(r[0].vt, VT_I4);
        ASSERT_EQ(ctrl->Invoke(zelnik::SelectDatumByName, DISPATCH_METHOD, &p, &r[0], nullptr),
                  S_OK);
        EXPECT_EQ(r[0].lVal, 116);  // no name selects Tokyo
    }
    EXPECT_EQ(ctrl->GetTrackCount(), 2);
    EXPECT_EQ(ctrl->GetTrackName(1), u"");
    ctrl->Release();
}

TEST(ZelnikText, SymbolNamesRoundTripThroughTheirCodes) {
    HostedControl c;
    TZelnik& z = c.host;
    const std::u16string name = z.toWaypointSymbolName(18);
    ASSERT_FALSE(name.empty());
    EXPECT_EQ(z.toWaypointSymbolNo(name), 18);
    EXPECT_EQ(z.GetWaypointSymbolName(z.GetWaypointSymbolCount()), u"");  // past the table
}

TEST(ZelnikDatum, SelectionAndTransformsThroughTheInterface) {
    HostedControl c;
    TZelnik& z = c.host;
    EXPECT_EQ(z.GetDatumCount(), 124);
    EXPECT_EQ(z.GetDatumName(), u"Tokyo");
    const int32_t wgs = z.SelectDatumByName(u"WGS 84");
    EXPECT_EQ(z.GetSelectedDatumNumber(), wgs);
    EXPECT_EQ(z.GetEntryDatumName(wgs), z.GetDatumName());
    EXPECT_EQ(z.SelectDatumByName(u"no such datum"), 116);
    double lat = 0, lon = 0, alt = 0, back = 0, backLon = 0, backAlt = 0;
    ASSERT_TRUE(z.TransformDatumWGS84IntoLocal(35.0, 139.0, 0, lat, lon, alt));
    EXPECT_GT(std::abs(lat - 35.0) + std::abs(lon - 139.0),
              1e-4);  // Tokyo lies some hundred metres off
    ASSERT_TRUE(z.TransformDatumLocalIntoWGS84(lat, lon, alt, back, backLon, backAlt));
    EXPECT_NEAR(back, 35.0, 1e-5);
    EXPECT_NEAR(backLon, 139.0, 1e-5);
    EXPECT_EQ(z.GetEntryDatumName(1000), u"");
}
