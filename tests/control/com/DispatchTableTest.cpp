// Every member of _DZelnik through Invoke, on a fresh control and on one whose data object
// could not be created: the answers, and the out-parameters that must stay untouched.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <deque>
#include <variant>

#include "control/com/ZelnikCtrl.h"
#include "control/com/ZelnikIds.h"

using namespace com;

namespace {

constexpr double kSentinel = 777;      // what an out-parameter holds before the call
// NaN compares unequal to everything, itself included, so it cannot be mixed up with an expected
// number, and RunRow has to look for it with isnan.
const double kChanged = std::nan("");  // expected: anything but the sentinel

// One argument of a call.
struct In {
    // I4, I2 and R8 are passed by value. Text goes by reference, and for the Out kinds RunRow
    // supplies a variable that holds the sentinel and passes its address.
    enum Kind { I4, I2, R8, Text, NullText, OutI4, OutI2, OutR8 } kind;
    // One double serves all the numeric kinds, since it holds every 32-bit integer exactly.
    double number = 0;
    std::u16string text = {};
};
In I4(int32_t v) {
    return {In::I4, double(v)};
}
In I2(int16_t v) {
    return {In::I2, double(v)};
}
In R8(double v) {
    return {In::R8, v};
}
In Text(std::u16string v) {
    return {In::Text, 0, std::move(v)};
}
const In kOutI4{In::OutI4}, kOutI2{In::OutI2}, kOutR8{In::OutR8};

// An expected answer.
struct Out {
    // Each kind also fixes the type of the result variant, so an I2 answer does not pass for I4.
    // Near allows for tolerance, while AnyI4, PositiveI4 and AnyText are for answers whose exact
    // value is not pinned down.
    enum Kind { Void, I4, I2, R8, Near, Bool, Text, AnyI4, PositiveI4, AnyText } kind;
    double number = 0;
    double tolerance = 0;
    std::u16string text = {};
    std::vector<double> outs = {};  // expected out-parameters in order; kSentinel: untouched
};
Out Void() {
    return {Out::Void};
}
Out RI4(int32_t v) {
    return {Out::I4, double(v)};
}
Out RI2(int16_t v) {
    return {Out::I2, double(v)};
}
Out RR8(double v) {
    return {Out::R8, v};
}
Out RNear(double v, double tol) {
    return {Out::Near, v, tol};
}
Out RBool(bool v) {
    return {Out::Bool, v ? 1.0 : 0.0};
}
Out RText(std::u16string v) {
    return {Out::Text, 0, 0, std::move(v)};
}
Out AnyI4() {
    return {Out::AnyI4};
}
Out PositiveI4() {
    return {Out::PositiveI4};
}
Out AnyText() {
    return {Out::AnyText};
}
// Adds expected out-parameters to an answer. With(RText(u""), {-1, kSentinel}) means empty text, a
// first out-parameter set to -1 and a second one left at 777.
Out With(Out o, std::vector<double> outs) {
    o.outs = std::move(outs);
    return o;
}

// One call with its answers on both kinds of control; the arguments are the same for both. Rows
// may build on earlier ones: SelectDatum picks entry 116 before the rows that ask for the selected
// datum's name, number and deltas, so moving a row can change what others must expect.
struct Row {
    DISPID id;
    std::vector<In> args;
    Out fresh;
    Out noData;
};

// The text getters answer this when there is no data object. A fresh control gives empty text for
// an index it does not have, so the two cases can be told apart.
const std::u16string kErr = u"ERROR";
// For calls that fail without writing. This differs from a failure that does write:
// GetTrackPosition on a fresh control sets all three positions to 0, but without data it leaves
// them alone.
const std::vector<double> kUntouched3{kSentinel, kSentinel, kSentinel};
const std::vector<double> kUntouched4{kSentinel, kSentinel, kSentinel, kSentinel};

// In member id order; the fresh control runs them in this order, so the appends (30 to 33)
// are seen by nothing before them, and later getters ask for index 99, beyond the appends.
const Row kRows[] = {
    {zelnik::BaudRate, {}, RI4(9600), RI4(9600)},
    {zelnik::CommPort, {}, RI2(1), RI2(1)},
    {zelnik::Parity, {}, RI2(0), RI2(0)},
    {zelnik::DataLength, {}, RI2(8), RI2(8)},
    {zelnik::StopBit, {}, RI2(0), RI2(0)},
    {zelnik::DownloadTrack, {}, RI4(0), RI4(0)},
    {zelnik::GetVersion, {}, RI4(0x60002), RI4(0x60002)},
    {zelnik::GetTrackCount, {}, RI4(0), RI4(0)},
    {zelnik::DownloadWaypoint, {}, RI4(0), RI4(0)},
    {zelnik::GetWaypointCount, {}, RI4(0), RI4(0)},
    {zelnik::GetWaypointID, {I4(0)}, RText(u""), RText(kErr)},
    {zelnik::GetWaypointComment, {I4(0)}, RText(u""), RText(kErr)},
    {zelnik::GetWaypointLatitude, {I4(0)}, RR8(-9999.9), RR8(-9999.9)},
    {zelnik::GetWaypointLongitude, {I4(0)}, RR8(-9999.9), RR8(-9999.9)},
    {zelnik::DownloadRoute, {}, RI4(0), RI4(0)},
    {zelnik::GetRouteCount, {}, RI4(0), RI4(0)},
    {zelnik::GetRouteWaypointCount, {I4(0)}, RI4(0), RI4(0)},
    {zelnik::ReadProductID,
     {kOutI4, kOutI4},
     With(RText(u""), {-1, kSentinel}),
     With(RText(kErr), {-1, kSentinel})},
    {zelnik::GetTrackName, {I4(0)}, RText(u""), RText(kErr)},
    {zelnik::UploadTrack, {}, RBool(false), RBool(false)},
    {zelnik::GetTrackSegmentCount, {I4(0)}, RI4(0), RI4(0)},
    {zelnik::GetTrackPosition,
     {I4(0), I4(0), I4(0), kOutR8, kOutR8, kOutR8},
     With(RBool(false), {0, 0, 0}),
     With(RBool(false), kUntouched3)},
    {zelnik::UploadWaypoint, {}, RBool(false), RBool(false)},
    {zelnik::UploadRoute, {}, RBool(false), RBool(false)},
    {zelnik::AddTrackSegment, {I4(0)}, RBool(false), RBool(false)},
    {zelnik::AddTrackData,
     {I4(0), I4(0), R8(35), R8(139), R8(10), I4(100)},
     RBool(false),
     RBool(false)},
    {zelnik::DeleteTrackAll, {}, Void(), Void()},
    {zelnik::DeleteWaypointAll, {}, Void(), Void()},
    {zelnik::DeleteRouteAll, {}, Void(), Void()},
    {zelnik::AddTrack, {Text(u"T1")}, RBool(true), RBool(false)},
    {zelnik::AddRoute, {Text(u"R1")}, RBool(true), RBool(false)},
    {zelnik::AddWaypoint,
     {Text(u"W1"), Text(u"c"), R8(35), R8(139), R8(10), I2(18), I2(3), R8(0)},
     RBool(true),
     RBool(false)},
    {zelnik::AddRouteWaypoint,
     {I4(0), Text(u"W1"), Text(u"c"), R8(35), R8(139), R8(10), I2(18), I2(3), R8(0)},
     RBool(true),
     RBool(false)},
    {zelnik::GetDatumCount, {}, RI4(124), RI4(0)},
    {zelnik::SelectDatum, {I4(116)}, Void(), Void()},
    {zelnik::GetDatumName, {}, RText(u"Tokyo"), RText(kErr)},
    {zelnik::StartNMEAReceiving, {}, RBool(true), RBool(false)},
    {zelnik::StopNMEAReceiving, {}, Void(), Void()},
    {zelnik::GetNumSatellite, {}, RI4(0), RI4(0)},
    {zelnik::GetSatelliteData,
     {I2(0), kOutI2, kOutI2, kOutI2, kOutI2},
     With(RBool(false), kUntouched4),
     With(RBool(false), kUntouched4)},
    {zelnik::UploadSingleRoute, {I2(0)}, RBool(false), RBool(false)},
    {zelnik::SetProductID, {I4(119)}, RBool(true), RBool(false)},
    {zelnik::TransformDatumWGS84IntoLocal,
     {R8(35), R8(139), R8(0), kOutR8, kOutR8, kOutR8},
     With(RBool(true), {kChanged, kChanged, kChanged}),
     With(RBool(false), kUntouched3)},
    {zelnik::TransformDatumLocalIntoWGS84,
     {R8(35), R8(139), R8(0), kOutR8, kOutR8, kOutR8},
     With(RBool(true), {kChanged, kChanged, kChanged}),
     With(RBool(false), kUntouched3)},
    {zelnik::GetTrackDataCount, {I4(99)}, RI4(0), RI4(0)},
    {zelnik::GetTrackSegmentDataCount, {I4(99), I4(0)}, RI4(0), RI4(0)},
    {zelnik::GetRouteName, {I4(99)}, RText(u""), RText(kErr)},
    {zelnik::GetWaypointAltitude, {I4(99)}, RR8(-9999.9), RR8(-9999.9)},
    {zelnik::GetRouteWaypointLatitude, {I4(99), I4(0)}, RR8(-9999.9), RR8(-9999.9)},
    {zelnik::GetRouteWaypointLongitude, {I4(0), I4(99)}, RR8(-9999.9), RR8(-9999.9)},
    {zelnik::GetRouteWaypointAltitude, {I4(0), I4(-1)}, RR8(-9999.9), RR8(-9999.9)},
    {zelnik::GetRouteWaypointID, {I4(99), I4(0)}, RText(u""), RText(kErr)},
    {zelnik::GetRouteWaypointComment, {I4(0), I4(99)}, RText(u""), RText(kErr)},
    {zelnik::GetWaypointDst, {I4(99)}, RR8(-1.0), RR8(-1.0)},
    {zelnik::GetWaypointSmbl, {I4(99)}, RI2(0), RI2(0)},
    {zelnik::GetWaypointDspl, {I4(99)}, RI2(-1), RI2(-1)},
    {zelnik::GetRouteWaypointDst, {I4(99), I4(0)}, RR8(-1.0), RR8(-1.0)},
    {zelnik::GetRouteWaypointSmbl, {I4(0), I4(99)}, RI2(0), RI2(0)},
    {zelnik::GetRouteWaypointDspl, {I4(99), I4(99)}, RI2(0), RI2(0)},
    {zelnik::AbortTransfer, {}, Void(), Void()},
    // One degree of latitude, about 111 km.
    {zelnik::CalcDistance, {R8(35), R8(139), R8(36), R8(139)}, RNear(111000, 1500), RR8(0.0)},
    {zelnik::GetEntryDatumName, {I4(116)}, RText(u"Tokyo"), RText(kErr)},
    {zelnik::GetEntryDatumName2, {I4(116)}, RText(u"Bessel_1841"), RText(kErr)},
    {zelnik::GetSelectedDatumNumber, {}, RI4(116), RI4(-1)},
    {zelnik::GetMapDatumDeltaA, {}, RNear(739.845, 1e-9), RR8(0.0)},
    {zelnik::GetMapDatumDeltaF, {}, RNear(0.10037483e-4, 1e-15), RR8(0.0)},
    {zelnik::GetMapDatumDeltaX, {}, RNear(-128, 1e-9), RR8(0.0)},
    {zelnik::GetMapDatumDeltaY, {}, RNear(481, 1e-9), RR8(0.0)},
    {zelnik::GetMapDatumDeltaZ, {}, RNear(664, 1e-9), RR8(0.0)},
    {zelnik::GetTrackGarminTime, {I4(99), I4(0), I4(0)}, RI4(0), RI4(0)},
    {zelnik::GetWaypointSymbolCount, {}, PositiveI4(), RI4(0)},
    {zelnik::GetWaypointSymbolName, {I4(0)}, AnyText(), RText(kErr)},
    {zelnik::toWaypointSymbolName, {I4(18)}, AnyText(), RText(kErr)},
    {zelnik::toWaypointSymbolNo, {Text(u"no such symbol")}, AnyI4(), RI4(0)},
    {zelnik::SelectDatumByName, {Text(u"Tokyo")}, RI4(116), RI4(0)},
    {zelnik::GetErrorCode, {}, AnyI4(), RI4(-1)},
    {zelnik::SetLimitSpeed, {I4(9600)}, Void(), Void()},
};

// Compares the type first and with ASSERT wherever a value is read next, because the variant's
// value fields share storage and mean something only for the matching type. A failed ASSERT leaves
// this function only, so RunRow still checks the out-parameters.
void Check(const Out& want, const VARIANT& got) {
    switch (want.kind) {
        case Out::Void:
            EXPECT_EQ(got.vt, VT_EMPTY);
            break;
        case Out::I4:
            ASSERT_EQ(got.vt, VT_I4);
            EXPECT_EQ(got.lVal, want.number);
            break;
        case Out::AnyI4:
            EXPECT_EQ(got.vt, VT_I4);
            break;
        case Out::PositiveI4:
            ASSERT_EQ(got.vt, VT_I4);
            EXPECT_GT(got.lVal, 0);
            break;
        case Out::I2:
            ASSERT_EQ(got.vt, VT_I2);
            EXPECT_EQ(got.iVal, want.number);
            break;
        case Out::R8:
            ASSERT_EQ(got.vt, VT_R8);
            // Exact equality is meant here: these are fixed answers such as -9999.9 or 0, not
            // results of a calculation. Calculated ones use Near.
            EXPECT_EQ(got.dblVal, want.number);
            break;
        case Out::Near:
            ASSERT_EQ(got.vt, VT_R8);
            EXPECT_NEAR(got.dblVal, want.number, want.tolerance);
            break;
        case Out::Bool:
            ASSERT_EQ(got.vt, VT_BOOL);
            // VARIANT_TRUE is -1, not 1, so the expected 1 or 0 is mapped to the constants before
            // comparing.
            EXPECT_EQ(got.boolVal, want.number != 0 ? VARIANT_TRUE : VARIANT_FALSE);
            break;
        case Out::Text:
            ASSERT_EQ(got.vt, VT_BSTR);
            // COM lets a null BSTR stand for empty text, but this test wants a real string even
            // when the answer is empty.
            ASSERT_NE(got.bstrVal, nullptr);
            EXPECT_EQ(BstrView(got.bstrVal), want.text);
            break;
        case Out::AnyText:
            ASSERT_EQ(got.vt, VT_BSTR);
            EXPECT_FALSE(BstrView(got.bstrVal).empty());
            break;
    }
}

// Makes the call of one row and checks its answer and out-parameters.
void RunRow(CZelnikCtrl& ctrl, const Row& row, const Out& want) {
    // Adds the member id to each failure message below, as all rows fail at the same source lines.
    SCOPED_TRACE("member id " + std::to_string(row.id));
    VariantList args;
    // The variants keep addresses of these elements. A deque does not move its elements when it
    // grows at the end, whereas a vector could and would leave the earlier references dangling.
    std::deque<int32_t> i4;
    std::deque<int16_t> i2;
    std::deque<double> r8;
    std::deque<BStr> texts;
    // One reader for each out-parameter, which turns its value into a double after the call
    // whatever its width.
    std::vector<std::function<double()>> outs;
    // Walks backwards because Invoke expects the last argument first.
    for (auto it = row.args.rbegin(); it != row.args.rend(); ++it) {
        switch (it->kind) {
            case In::I4:
                args.Push(MakeI4(int32_t(it->number)));
                break;
            case In::I2:
                args.Push(MakeI2(int16_t(it->number)));
                break;
            case In::R8:
                args.Push(MakeR8(it->number));
                break;
            case In::Text:
                args.Push(RefBstr(texts.emplace_back(it->text).ref()));
                break;
            case In::NullText:
                args.Push(RefBstr(texts.emplace_back().ref()));
                break;
            case In::OutI4: {
                // The sentinel 777 fits in 16 bits too, so it survives the conversion for all
                // three out-parameter types.
                int32_t* p = &i4.emplace_back(int32_t(kSentinel));
                args.Push(RefI4(p));
                // Inserting at the front undoes the backward walk. GetTrackPosition has its
                // out-parameters at positions 3, 4 and 5; they are met as 5, 4, 3 and end up in
                // outs as 3, 4, 5, the order the table uses.
                outs.insert(outs.begin(), [p] { return double(*p); });
                break;
            }
            case In::OutI2: {
                int16_t* p = &i2.emplace_back(int16_t(kSentinel));
                args.Push(RefI2(p));
                outs.insert(outs.begin(), [p] { return double(*p); });
                break;
            }
            case In::OutR8: {
                double* p = &r8.emplace_back(kSentinel);
                args.Push(RefR8(p));
                outs.insert(outs.begin(), [p] { return *p; });
                break;
            }
        }
    }
    DISPPARAMS params{args.data(), nullptr, uint32_t(args.size()), 0};
    VariantList result(1);
    uint32_t argErr = 0;
    // Ids 1 to 5, up to StopBit, are properties and are read with a property get; everything after
    // them is a method.
    const uint16_t flags = row.id <= zelnik::StopBit ? DISPATCH_PROPERTYGET : DISPATCH_METHOD;
    // Every row must return S_OK, even on the control without data: a member reports its failure
    // in its answer, not in the HRESULT.
    ASSERT_EQ(ctrl.Invoke(row.id, flags, &params, &result[0], &argErr), S_OK);
    Check(want, result[0]);
    // A row without expected outs checks only its result. Where outs are given, their number must
    // match the call's out-parameters before they are compared by index.
    if (!want.outs.empty()) {
        ASSERT_EQ(want.outs.size(), outs.size());
        for (size_t i = 0; i < outs.size(); ++i) {
            if (std::isnan(want.outs[i]))
                EXPECT_NE(outs[i](), kSentinel) << "out-parameter " << i;
            else
                EXPECT_EQ(outs[i](), want.outs[i]) << "out-parameter " << i;
        }
    }
}

struct ControlDeleter {
    void operator()(CZelnikCtrl* c) const { c->Release(); }
};
using Control = std::unique_ptr<CZelnikCtrl, ControlDeleter>;

void PutCommPort(CZelnikCtrl& ctrl, int16_t port) {
    VARIANT value = MakeI2(port);
    DISPID named = DISPID_PROPERTYPUT;
    DISPPARAMS params{&value, &named, 1, 1};
    ASSERT_EQ(ctrl.Invoke(zelnik::CommPort, DISPATCH_PROPERTYPUT, &params, nullptr, nullptr), S_OK);
}

}  // namespace

// Guards the table itself. A new member needs its row at the place of its id and a new total here,
// and a row that is missing, doubled or misplaced shows up as a wrong id.
TEST(DispatchTable, EveryMemberHasOneRowInIdOrder) {
    ASSERT_EQ(std::size(kRows), 77u);
    for (size_t i = 0; i < std::size(kRows); ++i) EXPECT_EQ(kRows[i].id, DISPID(i + 1));
}

TEST(DispatchTable, FreshControlAnswers) {
    Control ctrl(CZelnikCtrl::Create());
    ASSERT_TRUE(ctrl && ctrl->HasData());
    // No transfer of this table may reach a real port: port 99 names a device that is not there.
    ::setenv("ZELNIK_COM99", "/nonexistent/zelnik-test-port", 1);
    for (const Row& row : kRows) {
        // The port is changed only when the first transfer comes up, after the CommPort row has
        // checked the default of 1. From there on the transfers fail at opening, which gives the 0
        // and false the table expects.
        if (row.id == zelnik::DownloadTrack) PutCommPort(*ctrl, 99);
        RunRow(*ctrl, row, row.fresh);
    }
}

TEST(DispatchTable, ControlWithoutDataAnswersItsFailureValues) {
    // The factory passed to Create makes the data object. Returning null stands for a failed
    // creation; the control must still come into being and answer every call.
    Control ctrl(CZelnikCtrl::Create([](ZubEvents*) { return std::unique_ptr<ZubData>(); }));
    ASSERT_TRUE(ctrl);
    ASSERT_FALSE(ctrl->HasData());
    for (const Row& row : kRows) RunRow(*ctrl, row, row.noData);
}
