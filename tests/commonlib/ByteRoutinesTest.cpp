#include <gtest/gtest.h>

#include <string>

#include "CommonLib/ByteRoutines.h"

namespace {

// The copy into a field of n bytes: at most n - 1 bytes of text, the rest of the n bytes zero,
// and the bytes past n untouched.
TEST(ByteRoutines, CopyTextNAlwaysEndsInsideItsBytes) {
    struct Case {
        const char* text;
        int n;
        std::string expected;  // all 8 bytes of the field afterwards
    };
    const Case cases[] = {
        {"ABCDEFGH", 5, std::string("ABCD\0***", 8)},
        {"AB", 5, std::string("AB\0\0\0***", 8)},
        {nullptr, 3, std::string("\0\0\0*****", 8)},
        {"ABC", 0, "********"},
        {"ABC", -1, "********"},
        {"ABC", 1, std::string("\0*******", 8)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.n));
        char field[8];
        std::fill(field, field + 8, '*');
        CopyTextN(field, c.text, c.n);
        EXPECT_EQ(std::string(field, 8), c.expected);
    }
    CopyTextN(nullptr, "ABC", 4);  // no field: nothing happens
}

TEST(ByteRoutines, CopyTextCopyBytesAndZeroBytes) {
    char field[12] = "xxxxxxxxxxx";
    CopyText(field, "TRACK LOG");
    EXPECT_STREQ(field, "TRACK LOG");
    CopyText(field, nullptr);
    EXPECT_STREQ(field, "");

    char bytes[] = "abcdef";
    CopyBytes(bytes + 1, bytes, 4);  // overlapping areas move as a whole
    EXPECT_STREQ(bytes, "aabcdf");
    CopyBytes(bytes, nullptr, 3);
    CopyBytes(bytes, "zz", 0);
    EXPECT_STREQ(bytes, "aabcdf");
    ZeroBytes(bytes + 2, 2);
    EXPECT_EQ(std::string(bytes, 6), std::string("aa\0\0df", 6));
    ZeroBytes(bytes, -4);
    EXPECT_EQ(bytes[0], 'a');
}

}  // namespace
