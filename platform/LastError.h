// The calling thread's last system error, kept the way Win32 keeps it: a failing platform call
// stores its code, and the control copies it into its error field once an exchange is over.
// The values are the Win32 codes the map program and the control's callers know.
#pragma once

#include <cstdint>

namespace lasterror {

constexpr uint32_t kSuccess = 0;
constexpr uint32_t kFileNotFound = 2;
constexpr uint32_t kAccessDenied = 5;  // the map program shows "Can't open port" for this one
constexpr uint32_t kInvalidHandle = 6;
constexpr uint32_t kInvalidData = 13;
constexpr uint32_t kGenFailure = 31;
constexpr uint32_t kInvalidParameter = 87;
constexpr uint32_t kSemTimeout = 121;
constexpr uint32_t kMoreData = 234;
constexpr uint32_t kNoMoreItems = 259;
constexpr uint32_t kOperationAborted = 995;  // a wait ended by its wake event
constexpr uint32_t kDeviceNotConnected = 1167;

uint32_t Get();
void Set(uint32_t code);

// The Win32 code closest to a POSIX errno value (ENOENT 2, EACCES/EPERM/EBUSY 5, ...).
uint32_t FromErrno(int err);

}  // namespace lasterror
