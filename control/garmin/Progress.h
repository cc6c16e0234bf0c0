// The Receiving event of a transfer, fired to the control when there is one.
#pragma once

#include <cstdint>

#include "control/store/ZubData.h"

inline void ReportProgress(const ZubData& zub, int64_t n, int64_t total) {
    if (zub.control) zub.control->Receiving(static_cast<int32_t>(n), static_cast<int32_t>(total));
}
