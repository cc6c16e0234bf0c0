/*
 * Checks that the last error code is kept per thread and that errno values map to Win32 codes.
 */
#include <gtest/gtest.h>

#include <cerrno>
#include <thread>

#include "platform/LastError.h"

TEST(LastError, BelongsToTheCallingThread) {
    lasterror::Set(lasterror::kAccessDenied);
    // Neither success nor a code set here, so the later check proves the new thread really read
    // its own initial value.
    uint32_t seenByOther = 99;
    std::thread other([&] {
        seenByOther = lasterror::Get();
        lasterror::Set(lasterror::kSemTimeout);
    });
    other.join();
    EXPECT_EQ(seenByOther, lasterror::kSuccess);
    EXPECT_EQ(lasterror::Get(), lasterror::kAccessDenied);
}

TEST(LastError, ErrnoValuesMapToWin32Codes) {
    struct Case {
        int err;
        uint32_t code;
    };
    for (Case c : {Case{0, 0}, Case{ENOENT, 2}, Case{EACCES, 5}, Case{EPERM, 5}, Case{EBUSY, 5},
                   Case{ETIMEDOUT, 121}, Case{ENODEV, 1167}, Case{EIO, 31}}) {
        EXPECT_EQ(lasterror::FromErrno(c.err), c.code) << "errno " << c.err;
    }
}
