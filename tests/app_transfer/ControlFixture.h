// The real control made in the test (short link time-outs, as the frame's tests make it) behind
// the program's host wrapper, without a frame.
#pragma once

#include <gtest/gtest.h>

#include "app/host/ZelnikHost.h"
#include "tests/app_frame/FrameFixture.h"

namespace transfertest {

// Attaches a new control to `host`; positions pass in WGS 84 unless the test selects another.
inline void AttachControl(TZelnik& host) {
    com::IDispatch* control = frametest::MakeControl();
    ASSERT_EQ(host.Attach(control), com::S_OK);
    control->Release();
    host.SelectDatumByName(u"WGS 84");
}

}  // namespace transfertest
