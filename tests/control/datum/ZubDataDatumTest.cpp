// The data object's datum operations.
#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "control/datum/MapDatum.h"
#include "control/store/ZubData.h"

namespace {

std::string Text(int32_t (ZubData::*get)(char*, int32_t) const, const ZubData& data) {
    // A null buffer of size 0 asks for the length without the terminator; the second call then
    // gets room for one byte more and must report the same length. Characters left unwritten would
    // show as '?' in the returned text.
    int32_t length = (data.*get)(nullptr, 0);
    std::string text(static_cast<size_t>(length) + 1, '?');
    EXPECT_EQ((data.*get)(text.data(), length + 1), length);
    text.resize(static_cast<size_t>(length));
    return text;
}

std::string EntryText(int32_t (ZubData::*get)(int32_t, char*, int32_t) const, const ZubData& data,
                      int32_t no) {
    int32_t length = (data.*get)(no, nullptr, 0);
    std::string text(static_cast<size_t>(length) + 1, '?');
    EXPECT_EQ((data.*get)(no, text.data(), length + 1), length);
    // The '?' filling makes a missing terminator visible: for "Tokyo" the length is 5 and text[5]
    // must have been overwritten.
    EXPECT_EQ(text[length], '\0');
    text.resize(static_cast<size_t>(length));
    return text;
}

TEST(ZubDataDatum, FreshObjectSelectsTokyo) {
    ZubData data(nullptr);
    EXPECT_EQ(data.GetDatumCount(), 124);
    EXPECT_EQ(data.GetSelectedDatumNumber(), 116);
    EXPECT_EQ(Text(&ZubData::GetDatumName, data), "Tokyo");
    EXPECT_EQ(data.GetMapDatumDeltaA(), 739.845);
    // The comparison is exact, and a product of two rounded doubles need not equal the single
    // literal 1.0037483e-05 in its last bit.
    EXPECT_EQ(data.GetMapDatumDeltaF(), 0.10037483 * 0.0001);
    EXPECT_EQ(data.GetMapDatumDeltaX(), -128.0);
    EXPECT_EQ(data.GetMapDatumDeltaY(), 481.0);
    EXPECT_EQ(data.GetMapDatumDeltaZ(), 664.0);
    EXPECT_EQ(EntryText(&ZubData::GetEntryDatumName, data, 116), "Tokyo");
    EXPECT_EQ(EntryText(&ZubData::GetEntryDatumName2, data, 116), "Bessel_1841");
    EXPECT_EQ(EntryText(&ZubData::GetEntryDatumName, data, 8), "Astro Beacon \"E\"");
    // Entries run from 0 to 123, so 124 is one past the end. Numbers outside the table give an
    // empty name, unlike the "ERROR" of an object without a datum.
    EXPECT_EQ(EntryText(&ZubData::GetEntryDatumName, data, 124), "");
    EXPECT_EQ(EntryText(&ZubData::GetEntryDatumName2, data, -1), "");
}

TEST(ZubDataDatum, SelectionAndTransforms) {
    ZubData data(nullptr);
    EXPECT_EQ(data.SelectDatumByName("WGS 84"), 121);
    EXPECT_EQ(Text(&ZubData::GetDatumName, data), "WGS 84");
    double out[3];
    EXPECT_TRUE(data.TransformDatumWGS84IntoLocal(35.68, 139.77, 40, out[0], out[1], out[2]));
    // With WGS 84 selected the shift must return the inputs bit for bit, hence no tolerance.
    EXPECT_EQ(out[0], 35.68);
    EXPECT_EQ(out[1], 139.77);
    EXPECT_EQ(out[2], 40.0);
    // One degree along the equator is the radius times pi / 180, about 111319.49 m.
    EXPECT_NEAR(data.CalcDistance(0, 0, 0, 1), 6378137.0 * 0.017453292519944444, 1e-6);

    EXPECT_EQ(data.SelectDatumByName(nullptr), 116);
    // Moves the selection away from 116 first, so that the unknown name below has to bring it back
    // to Tokyo.
    data.SelectDatum(121);
    EXPECT_EQ(data.SelectDatumByName("WGS-84"), 116);
    data.SelectDatum(124);
    EXPECT_EQ(data.GetSelectedDatumNumber(), 116);
    // Selecting entry 0 first shows that -1 falls back to 116; a call that was merely ignored
    // would leave 0 selected.
    data.SelectDatum(0);
    data.SelectDatum(-1);
    EXPECT_EQ(data.GetSelectedDatumNumber(), 116);

    EXPECT_TRUE(data.TransformDatumWGS84IntoLocal(35.68, 139.77, 0, out[0], out[1], out[2]));
    EXPECT_NEAR(out[0], 35.67672, 5e-6);
    EXPECT_NEAR(out[1], 139.77314, 5e-6);
    EXPECT_NEAR(out[2], -1.73, 5e-3);
    // The same coordinates taken the other way give the mirrored shift: latitude 0.00328 degree up
    // instead of down, height +1.73 m instead of -1.73 m.
    EXPECT_TRUE(data.TransformDatumLocalIntoWGS84(35.68, 139.77, 0, out[0], out[1], out[2]));
    EXPECT_NEAR(out[0], 35.68328, 5e-6);
    EXPECT_NEAR(out[1], 139.76686, 5e-6);
    EXPECT_NEAR(out[2], 1.73, 5e-3);

    // No finite result: false, and the inputs come back.
    EXPECT_FALSE(data.TransformDatumLocalIntoWGS84(NAN, 139.77, 5, out[0], out[1], out[2]));
    // NaN is unequal to itself, so an equality check could not confirm that it came back.
    EXPECT_TRUE(std::isnan(out[0]));
    EXPECT_EQ(out[1], 139.77);
    EXPECT_EQ(out[2], 5.0);
}

TEST(ZubDataDatum, WithoutADatum) {
    ZubData data(nullptr);
    // Dropping the datum leaves each operation below with its fallback: zero or -1 for numbers,
    // "ERROR" for texts, and false with the inputs copied out for the transforms.
    data.datum.reset();
    EXPECT_EQ(data.GetDatumCount(), 0);
    EXPECT_EQ(data.GetSelectedDatumNumber(), -1);
    EXPECT_EQ(data.SelectDatumByName("WGS 84"), 0);
    data.SelectDatum(3);  // nothing to select; must not fail
    EXPECT_EQ(Text(&ZubData::GetDatumName, data), "ERROR");
    EXPECT_EQ(EntryText(&ZubData::GetEntryDatumName, data, 0), "ERROR");
    EXPECT_EQ(EntryText(&ZubData::GetEntryDatumName2, data, 0), "ERROR");
    double out[3];
    EXPECT_FALSE(data.TransformDatumWGS84IntoLocal(35.68, 139.77, 3, out[0], out[1], out[2]));
    EXPECT_EQ(out[0], 35.68);
    EXPECT_EQ(out[1], 139.77);
    EXPECT_EQ(out[2], 3.0);
    EXPECT_FALSE(data.TransformDatumLocalIntoWGS84(35.68, 139.77, 3, out[0], out[1], out[2]));
    EXPECT_EQ(out[0], 35.68);
    EXPECT_EQ(data.CalcDistance(0, 0, 1, 1), 0.0);
    for (double (ZubData::*get)() const :
         {&ZubData::GetMapDatumDeltaA, &ZubData::GetMapDatumDeltaF, &ZubData::GetMapDatumDeltaX,
          &ZubData::GetMapDatumDeltaY, &ZubData::GetMapDatumDeltaZ}) {
        EXPECT_EQ((data.*get)(), 0.0);
    }
}

}  // namespace
