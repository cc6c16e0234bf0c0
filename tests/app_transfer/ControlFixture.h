// The real control made in the test (short link time-outs) behind the program's host wrapper.
#pragma once

#include <gtest/gtest.h>

#include <memory>

#include "app/host/ZelnikHost.h"
#include "control/ZelnikCtrl.h"
#include "control/ZubData.h"
#include "tests/support/SimTestSupport.h"

namespace transfertest {

inline std::unique_ptr<ZubData> FastData(ZubEvents* control) {
    auto data = std::make_unique<ZubData>(control);
    data->linkTimeouts = FastTimeouts();
    return data;
}

// A new control with one reference for the caller.
inline com::IDispatch* MakeControl() {
    return CZelnikCtrl::Create(FastData);
}

// Attaches a new control to `host`; positions pass in WGS 84 unless the test selects another.
inline void AttachControl(TZelnik& host) {
    com::IDispatch* control = MakeControl();
    ASSERT_EQ(host.Attach(control), com::S_OK);
    control->Release();
    host.SelectDatumByName(u"WGS 84");
}

}  // namespace transfertest
