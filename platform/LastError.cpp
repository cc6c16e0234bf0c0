/*
 * Holds one error code per thread and folds errno values into the Win32 codes, several to one, so
 * the errno cannot be recovered from the result.
 */
#include "platform/LastError.h"

#include <cerrno>

namespace lasterror {

namespace {
// A thread starts at kSuccess; afterwards the code stays until that thread calls Set again.
thread_local uint32_t lastError = kSuccess;
}

uint32_t Get() {
    return lastError;
}

void Set(uint32_t code) {
    lastError = code;
}

uint32_t FromErrno(int err) {
    switch (err) {
        case 0:
            return kSuccess;
        case ENOENT:
        case ENXIO:
            return kFileNotFound;
        case EACCES:
        case EPERM:
        case EBUSY:  // a port held by another program: Win32 answers access denied
            return kAccessDenied;
        case ETIMEDOUT:
            return kSemTimeout;
        case ENODEV:
            return kDeviceNotConnected;
        default:
            return kGenFailure;
    }
}

}  // namespace lasterror
