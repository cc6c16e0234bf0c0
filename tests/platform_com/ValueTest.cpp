/*
 * Checks the values that COM calls carry: counted UTF-16 strings, code page 932 text, variants and
 * GUIDs. Variants are converted to numbers or text, and each conversion returns a status besides
 * the value it writes. By-value and by-reference variants go through the same conversions, but
 * only the former own their text, which matters when they are copied or cleared.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "platform/Bstr.h"
#include "platform/CodePage.h"
#include "platform/ComTypes.h"
#include "platform/Variant.h"

using namespace com;

TEST(Bstr, KeepsLengthEmbeddedNulAndTreatsNullAsEmpty) {
    // Has a zero in the middle and none at the end, so the length can come only from the count
    // passed along.
    const char16_t text[] = {u'a', 0, u'b'};
    BStr b;
    b.Attach(SysAllocStringLen(text, 3));
    ASSERT_NE(b.get(), nullptr);
    EXPECT_EQ(SysStringLen(b.get()), 3u);
    EXPECT_EQ(b.view(), std::u16string_view(text, 3));
    EXPECT_EQ(b.get()[3], 0);  // terminated after the text

    EXPECT_EQ(SysStringLen(nullptr), 0u);
    EXPECT_TRUE(BstrView(nullptr).empty());
    EXPECT_EQ(SysAllocString(static_cast<const char16_t*>(nullptr)), nullptr);
    SysFreeString(nullptr);

    // An empty text gets a real allocation of length 0, whereas a null input above gives a null
    // string.
    BStr empty(u"");
    ASSERT_NE(empty.get(), nullptr);
    EXPECT_EQ(SysStringLen(empty.get()), 0u);
}

TEST(Bstr, JapaneseTextRoundTripsThroughCodePage932) {
    // "東京 ﾃｽﾄ 123": double-byte kanji, single-byte katakana and ASCII.
    const std::string sjis = "\x93\x8c\x8b\x9e \xc3\xbd\xc4 123";
    // Ten UTF-16 units stand for twelve bytes, because each of the two kanji takes two bytes.
    BStr b(codepage::Cp932ToUtf16(sjis));
    EXPECT_EQ(b.view(), u"東京 ﾃｽﾄ 123");
    EXPECT_EQ(codepage::Utf16ToCp932(b.view()), sjis);
}

TEST(Variant, ConvertsNumbersAsAnAutomationCallDoes) {
    // The by-reference cases point at these variables, so they must outlive the table.
    int16_t i2 = -7;
    int32_t i4 = 70000;
    double r8 = 2.5;
    struct Case {
        VARIANT in;
        // The expected integer beside each status counts only when that status is S_OK.
        HRESULT toI2;
        int16_t i2;
        HRESULT toI4;
        int32_t i4;
        double r8;
    };
    // 40000 exceeds 32767, the largest 16-bit value, but fits 32 bits. True converts to -1, since
    // an automation true has all bits set.
    const Case cases[] = {
        {MakeI2(-5), S_OK, -5, S_OK, -5, -5.0},
        {MakeI4(40000), DISP_E_OVERFLOW, 0, S_OK, 40000, 40000.0},
        {MakeR8(2.5), S_OK, 2, S_OK, 2, 2.5},  // ties to even
        {MakeR8(3.5), S_OK, 4, S_OK, 4, 3.5},
        {MakeR8(-1.6), S_OK, -2, S_OK, -2, -1.6},
        {MakeR8(1e12), DISP_E_OVERFLOW, 0, DISP_E_OVERFLOW, 0, 1e12},
        {MakeBool(true), S_OK, -1, S_OK, -1, -1.0},
        {RefI2(&i2), S_OK, -7, S_OK, -7, -7.0},
        {RefI4(&i4), DISP_E_OVERFLOW, 0, S_OK, 70000, 70000.0},
        {RefR8(&r8), S_OK, 2, S_OK, 2, 2.5},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.in.vt);
        int16_t a = 0;
        int32_t b = 0;
        double d = 0;
        EXPECT_EQ(VariantToI2(c.in, a), c.toI2);
        if (c.toI2 == S_OK) {
            EXPECT_EQ(a, c.i2);
        }
        EXPECT_EQ(VariantToI4(c.in, b), c.toI4);
        if (c.toI4 == S_OK) {
            EXPECT_EQ(b, c.i4);
        }
        EXPECT_EQ(VariantToR8(c.in, d), S_OK);
        EXPECT_EQ(d, c.r8);
    }
    double nan = std::nan("");
    int32_t out = 0;
    // NaN compares false with any bound, so a range check can let it through unless it is written
    // with that in mind.
    EXPECT_EQ(VariantToI4(MakeR8(nan), out), DISP_E_OVERFLOW);
    EXPECT_EQ(VariantToI4(RefI4(nullptr), out), E_POINTER);
}

TEST(Variant, TextArgumentsAcceptValueReferenceAndNull) {
    std::u16string text = u"x";
    VariantList list;
    list.Push(MakeBstr(u"東京"));
    EXPECT_EQ(VariantToText(list[0], text), S_OK);
    EXPECT_EQ(text, u"東京");

    // The reference itself is valid here but leads to a null string, which reads as empty text.
    BSTR none = nullptr;
    EXPECT_EQ(VariantToText(RefBstr(&none), text), S_OK);
    EXPECT_EQ(text, u"");
    VARIANT nullByValue;
    nullByValue.vt = VT_BSTR;
    nullByValue.bstrVal = nullptr;
    // Filled again so that the empty result must come from the next call and not from the previous
    // one.
    text.assign(1, u'x');
    EXPECT_EQ(VariantToText(nullByValue, text), S_OK);
    EXPECT_EQ(text, u"");
    // As text, a reference that points nowhere is accepted; the numeric conversion answers
    // E_POINTER to the same thing.
    EXPECT_EQ(VariantToText(RefBstr(nullptr), text), S_OK);
    EXPECT_EQ(VariantToText(MakeI4(1), text), DISP_E_TYPEMISMATCH);

    int32_t n = 0;
    EXPECT_EQ(VariantToI4(list[0], n), DISP_E_TYPEMISMATCH);
}

TEST(Variant, CopyDuplicatesTextAndClearFreesIt) {
    VariantList list;
    list.Push(MakeBstr(u"abc"));
    list.Push(VARIANT{});
    ASSERT_EQ(VariantCopy(&list[1], &list[0]), S_OK);
    EXPECT_EQ(list[1].vt, VT_BSTR);
    // With a shared pointer, clearing both variants would free the same text twice.
    EXPECT_NE(list[1].bstrVal, list[0].bstrVal);
    EXPECT_EQ(BstrView(list[1].bstrVal), u"abc");
    VariantClear(&list[1]);
    EXPECT_EQ(list[1].vt, VT_EMPTY);
    // A reference is not owned: clearing it leaves the caller's text alone.
    BStr owned(u"mine");
    BSTR raw = owned.get();
    VARIANT ref = RefBstr(&raw);
    VariantClear(&ref);
    EXPECT_EQ(owned.view(), u"mine");
}

TEST(Guid, FormatsAndParsesTheBracedForm) {
    const GUID g{0x53B4AE9C, 0xC8C2, 0x44E5, {0x95, 0xD1, 0x83, 0x20, 0x83, 0xE7, 0x07, 0x37}};
    // The first two bytes of the array form the fourth group, 95D1, and the other six form the
    // last.
    EXPECT_EQ(GuidToString(g), "{53B4AE9C-C8C2-44E5-95D1-832083E70737}");
    EXPECT_EQ(GuidFromString("{53b4ae9c-c8c2-44e5-95d1-832083e70737}"), g);
    // In order: nothing, no braces, a digit short, a wrong separator, a letter that is not hex,
    // and a blank in place of a digit. The blank matters because C number parsers such as strtoul
    // skip leading blanks.
    for (const char* bad :
         {"", "53B4AE9C-C8C2-44E5-95D1-832083E70737", "{53B4AE9C-C8C2-44E5-95D1-832083E7073}",
          "{53B4AE9C+C8C2-44E5-95D1-832083E70737}", "{53B4AE9G-C8C2-44E5-95D1-832083E70737}",
          "{ 3B4AE9C-C8C2-44E5-95D1-832083E70737}"})
        EXPECT_FALSE(GuidFromString(bad)) << bad;
}
