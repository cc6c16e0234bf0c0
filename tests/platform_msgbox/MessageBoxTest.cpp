/*
 * Pins down where msgbox::Show sends a message: to stderr as one line by default, or to a callback
 * while a msgbox::ScopedHandler is alive. Both tests read stderr through gtest's capture, where
 * each CaptureStderr must be closed by GetCapturedStderr before the next one starts.
 */
#include <gtest/gtest.h>

#include <vector>

#include "platform/MessageBox.h"

namespace {

TEST(MessageBox, DefaultWritesOneLineToStderr) {
    testing::internal::CaptureStderr();
    msgbox::Show("Memory allocation", "ZubData::AddTrack");
    EXPECT_EQ(testing::internal::GetCapturedStderr(),
              "ZubData::AddTrack: error: Memory allocation\n");
}

TEST(MessageBox, ScopedHandlerCapturesAndRestores) {
    std::vector<msgbox::Message> seen;
    {
        // The lambda holds seen by reference, so seen is declared outside the block and outlives
        // the handler.
        msgbox::ScopedHandler capture([&](const msgbox::Message& m) { seen.push_back(m); });
        testing::internal::CaptureStderr();
        msgbox::Show("Can't create MapDatum object", "ERROR", msgbox::Icon::Stop);
        msgbox::Show("second", "Warning", msgbox::Icon::Warning);
        EXPECT_EQ(testing::internal::GetCapturedStderr(), "");
    }
    ASSERT_EQ(seen.size(), 2u);
    EXPECT_EQ(seen[0].text, "Can't create MapDatum object");
    EXPECT_EQ(seen[0].caption, "ERROR");
    EXPECT_EQ(seen[0].icon, msgbox::Icon::Stop);
    EXPECT_EQ(seen[1].icon, msgbox::Icon::Warning);

    // The default is back once the scope has ended.
    testing::internal::CaptureStderr();
    msgbox::Show("after", "Caption", msgbox::Icon::Information);
    EXPECT_EQ(testing::internal::GetCapturedStderr(), "Caption: note: after\n");
    EXPECT_EQ(seen.size(), 2u);
}

}  // namespace
