// What one download or upload thread did, handed to the window's completion on the UI thread.
#pragma once

#include <cstdint>

struct TransferResult {
    // The receiver was identified and its model accepted (or chosen in the model dialog).
    bool success = false;
    // Whether each kind was transferred and the control's answer (1 success, 0 failure).
    struct Kind {
        bool ran = false;
        int32_t answer = 0;
        // The control's last system error after the call: 0 when the exchange with the
        // receiver went through (a failed download then found nothing of its kind).
        int32_t error = 0;
        // Wanted, but not tried: an earlier kind found the receiver no longer answering.
        bool skipped = false;
    };
    Kind tracks;
    Kind waypoints;
    Kind routes;
    // The user cancelled: the kinds still to come were skipped.
    bool aborted = false;
};
