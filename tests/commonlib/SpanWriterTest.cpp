#include <gtest/gtest.h>

#include <vector>

#include "CommonLib/ByteOrder.h"

namespace {

// The fixed-buffer writer lays out fields exactly as the appending one, and refuses to run past
// its buffer.
TEST(SpanWriter, SameBytesAsTheAppendingWriterAndNoOverrun) {
    auto fields = [](auto& w) {
        w.I16(-2);
        w.F64(1.5);
        w.Text("AB", 4);
        w.Zeros(2);
        w.U32(0xdeadbeef);
    };
    std::vector<uint8_t> appended;
    le::Writer a(appended);
    fields(a);

    std::vector<uint8_t> fixed(appended.size());
    le::SpanWriter s(fixed);
    fields(s);
    EXPECT_TRUE(s.ok());
    EXPECT_EQ(s.position(), fixed.size());
    EXPECT_EQ(fixed, appended);

    std::vector<uint8_t> small(6, 0xAA);
    le::SpanWriter t(std::span<uint8_t>(small).first(5));
    t.I32(1);
    t.I16(2);  // one byte too many: dropped whole
    t.U8(3);   // and nothing after a failure
    EXPECT_FALSE(t.ok());
    EXPECT_EQ(t.position(), 4u);
    EXPECT_EQ(small, (std::vector<uint8_t>{1, 0, 0, 0, 0xAA, 0xAA}));
}

}  // namespace
