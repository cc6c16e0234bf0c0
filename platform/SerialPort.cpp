/*
 * Opens a Linux tty under a COM name, sets its line format and moves bytes within a time limit.
 * DevicePathForPort finds the device, Open takes it exclusively and stores the descriptor in fd_,
 * and the other port calls fail while fd_ is -1. SetCommState has ApplyDcb build the termios
 * settings and then sets the speed separately. The descriptor is non-blocking, so the waiting in
 * Read and Write happens in PollFor against a deadline fixed at the start of the call. Failures
 * pass through Fail, which leaves the code in the thread's last error.
 */
#include "platform/SerialPort.h"

#include <fcntl.h>
#include <poll.h>
#include <sys/file.h>
#include <sys/ioctl.h>
#include <termios.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>

#include "platform/LastError.h"
#include "platform/SerialLineSpeed.h"

namespace serial {

namespace {

using Clock = std::chrono::steady_clock;

// The fixed false lets a caller store the code and return in one statement; Read and Write follow
// it with a comma and their own result, -1 or 0.
bool Fail(uint32_t code) {
    lasterror::Set(code);
    return false;
}

// Must come straight after the failed call, before anything else can change errno.
bool FailErrno() {
    return Fail(lasterror::FromErrno(errno));
}

// Waits for `events` on fd until the deadline, or until `wakeFd` (when not -1) is readable:
// fd's events, 0 when none came, -1 when poll failed.
int PollFor(int fd, short events, Clock::time_point deadline, int wakeFd = -1) {
    for (;;) {
        // Computed again on each pass, so an interrupted poll does not lengthen the wait. Rounding
        // up turns 0.4 ms left into 1 ms; rounding down would poll with 0 and report a time-out
        // early.
        auto left = std::chrono::ceil<std::chrono::milliseconds>(deadline - Clock::now());
        pollfd p[2] = {{fd, events, 0}, {wakeFd, POLLIN, 0}};
        // A deadline already past still polls once with 0, so input that is ready is found even
        // with a zero timeout.
        int n = poll(p, wakeFd >= 0 ? 2 : 1, left.count() > 0 ? static_cast<int>(left.count()) : 0);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) return n;
        // This is 0 when only wakeFd became readable, the same answer as a time-out; Read tells
        // the two apart by asking the event again.
        return p[0].revents;
    }
}

}  // namespace

std::string DevicePathForPort(std::string_view name) {
    if (name.size() >= 1 && name.back() == ':') name.remove_suffix(1);
    // At least one character must follow the prefix, which also makes digits.front() valid below.
    // The comparison is case-sensitive: "com1" gives an empty path.
    if (name.size() < 4 || name.substr(0, 3) != "COM") return {};
    std::string_view digits = name.substr(3);
    int number = 0;
    for (char c : digits) {
        // The bound is tested before the multiplication, so number stays at or below 99999 and
        // cannot overflow: in COM123456 the sixth digit is refused because 12345 is already above
        // 9999.
        if (c < '0' || c > '9' || number > 9999) return {};
        number = number * 10 + (c - '0');
    }
    // Refuses COM0 and leading zeros, so COM01 is not a second name for COM1.
    if (number < 1 || digits.front() == '0') return {};
    std::string variable = "ZELNIK_COM" + std::to_string(number);
    if (const char* path = std::getenv(variable.c_str()); path && *path) return path;
    return "/dev/ttyS" + std::to_string(number - 1);
}

SerialPort::~SerialPort() {
    Close();
}

bool SerialPort::Open(std::string_view name) {
    if (IsOpen()) return Fail(lasterror::kAccessDenied);
    std::string path = DevicePathForPort(name);
    if (path.empty()) return Fail(lasterror::kFileNotFound);
    // O_NONBLOCK keeps open from waiting for a carrier and lets poll do the timing later. O_NOCTTY
    // keeps the tty from becoming the controlling terminal. O_CLOEXEC matters for the lock too: a
    // program started from here would otherwise inherit the descriptor and keep the flock held
    // after Close.
    int fd = ::open(path.c_str(), O_RDWR | O_NOCTTY | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0) return FailErrno();
    uint32_t error = 0;
    if (!isatty(fd)) {
        error = lasterror::kFileNotFound;
    } else if (flock(fd, LOCK_EX | LOCK_NB) != 0) {
        // Held by another process: flock is honoured even by root, who may ignore TIOCEXCL.
        error = errno == EWOULDBLOCK ? lasterror::kAccessDenied : lasterror::FromErrno(errno);
    } else if (ioctl(fd, TIOCEXCL) != 0) {
        error = lasterror::FromErrno(errno);
    }
    // The code was taken from errno before this close, which may overwrite errno.
    if (error) {
        ::close(fd);
        return Fail(error);
    }
    // What arrived while nobody listened (an answer to an earlier, abandoned exchange) is
    // dropped, as a purge of the port does.
    tcflush(fd, TCIFLUSH);
    // Set only once all steps have succeeded, so a failed Open leaves the object closed.
    fd_ = fd;
    return true;
}

bool SerialPort::Close() {
    if (!IsOpen()) return Fail(lasterror::kFileNotFound);
    // Exclusive mode belongs to the tty, not to this descriptor: lift it so that the next
    // opener is not refused while someone else still holds the device open.
    ioctl(fd_, TIOCNXCL);
    // Closing also gives up the flock. fd_ is cleared whatever the result, since Linux releases
    // the descriptor even when close reports an error, and a second close could hit a number
    // already reused.
    int rc = ::close(fd_);
    fd_ = -1;
    return rc == 0 || FailErrno();
}

bool SerialPort::GetCommState(Dcb& dcb) const {
    termios tio{};
    if (!IsOpen()) return Fail(lasterror::kFileNotFound);
    if (tcgetattr(fd_, &tio) != 0 || !GetLineSpeed(fd_, dcb.BaudRate)) return FailErrno();
    switch (tio.c_cflag & CSIZE) {
        case CS5:
            dcb.ByteSize = 5;
            break;
        case CS6:
            dcb.ByteSize = 6;
            break;
        case CS7:
            dcb.ByteSize = 7;
            break;
        default:
            dcb.ByteSize = 8;
            break;
    }
    // Reverses the parity table of ApplyDcb: with CMSPAR set, PARODD chooses mark (3) over space
    // (4); without it, odd (1) over even (2).
    if (!(tio.c_cflag & PARENB))
        dcb.Parity = 0;
    else if (tio.c_cflag & CMSPAR)
        dcb.Parity = (tio.c_cflag & PARODD) ? 3 : 4;
    else
        dcb.Parity = (tio.c_cflag & PARODD) ? 1 : 2;
    dcb.StopBits = (tio.c_cflag & CSTOPB) ? 2 : 0;
    return true;
}

// Changes tio in place and touches no device. After a false return tio may be half changed, so it
// must not be applied; SetCommState returns before tcsetattr in that case.
bool ApplyDcb(const Dcb& dcb, termios& tio) {
    // A tty starts in cooked mode, which would eat ETX (0x03) and translate CR.
    cfmakeraw(&tio);
    tio.c_iflag &= ~(IXON | IXOFF | IXANY);
    tio.c_cflag |= CLOCAL | CREAD;
    // Cleared before the cases add their bits, because the size is a multi-bit field: CS7 added to
    // the CS8 left by cfmakeraw would still read as CS8.
    tio.c_cflag &= ~(CRTSCTS | CSIZE | PARENB | PARODD | CMSPAR | CSTOPB);
    switch (dcb.ByteSize) {
        case 5:
            tio.c_cflag |= CS5;
            break;
        case 6:
            tio.c_cflag |= CS6;
            break;
        case 7:
            tio.c_cflag |= CS7;
            break;
        case 8:
            tio.c_cflag |= CS8;
            break;
        default:
            return Fail(lasterror::kInvalidParameter);
    }
    switch (dcb.Parity) {
        case 0:
            break;
        case 1:
            tio.c_cflag |= PARENB | PARODD;
            break;
        case 2:
            tio.c_cflag |= PARENB;
            break;
        case 3:
            tio.c_cflag |= PARENB | PARODD | CMSPAR;
            break;
        case 4:
            tio.c_cflag |= PARENB | CMSPAR;
            break;
        default:
            return Fail(lasterror::kInvalidParameter);
    }
    switch (dcb.StopBits) {
        case 0:
            break;
        case 2:
            tio.c_cflag |= CSTOPB;
            break;
        default:
            return Fail(lasterror::kInvalidParameter);  // one and a half stop bits
    }
    // With both at 0 a read returns at once with whatever is queued, leaving the waiting to
    // PollFor.
    tio.c_cc[VMIN] = 0;
    tio.c_cc[VTIME] = 0;
    return true;
}

bool SerialPort::SetCommState(const Dcb& dcb) {
    if (!IsOpen()) return Fail(lasterror::kFileNotFound);
    termios tio{};
    if (tcgetattr(fd_, &tio) != 0) return FailErrno();
    if (!ApplyDcb(dcb, tio)) return false;
    if (tcsetattr(fd_, TCSANOW, &tio) != 0) return FailErrno();
    if (dcb.BaudRate == 0) return Fail(lasterror::kInvalidParameter);
    // Follows tcsetattr because tio still carries the speed read by tcgetattr, and applying it
    // afterwards would put the old speed back.
    if (!SetLineSpeed(fd_, dcb.BaudRate)) return FailErrno();
    return true;
}

ptrdiff_t SerialPort::Read(std::span<uint8_t> buffer, std::chrono::milliseconds timeout,
                           const waitable::ManualResetEvent* wake) {
    if (!IsOpen()) return Fail(lasterror::kFileNotFound), -1;
    Clock::time_point deadline = Clock::now() + timeout;
    for (;;) {
        // Tested before each wait, so a set event wins even over input that is already queued.
        if (wake && wake->IsSet()) return Fail(lasterror::kOperationAborted), 0;
        int revents = PollFor(fd_, POLLIN, deadline, wake ? wake->Handle() : -1);
        if (revents < 0) return FailErrno(), -1;
        if (revents == 0) {
            // The event ended the poll, not the deadline; the next pass reports the abort instead
            // of a time-out.
            if (wake && wake->IsSet()) continue;
            return Fail(lasterror::kSemTimeout), 0;
        }
        // Handled before the hang-up test below, so bytes that arrived before the other side went
        // away are still delivered.
        if (revents & POLLIN) {
            // In raw mode without VMIN a read of an empty queue gives 0, not EAGAIN.
            ssize_t n = ::read(fd_, buffer.data(), buffer.size());
            if (n > 0) return n;
            if (n < 0 && errno != EAGAIN && errno != EINTR) break;
        }
        if (revents & (POLLHUP | POLLERR | POLLNVAL)) break;
    }
    // The other side hung up, or the device went away.
    return Fail(lasterror::kGenFailure), -1;
}

ptrdiff_t SerialPort::Write(std::span<const uint8_t> bytes, std::chrono::milliseconds timeout) {
    if (!IsOpen()) return Fail(lasterror::kFileNotFound), -1;
    Clock::time_point deadline = Clock::now() + timeout;
    size_t done = 0;
    while (done < bytes.size()) {
        // Tries the driver first and waits only when it takes nothing. If it accepts 4 of 10
        // bytes, the next pass offers the remaining 6 from offset 4.
        ssize_t n = ::write(fd_, bytes.data() + done, bytes.size() - done);
        if (n > 0) {
            done += static_cast<size_t>(n);
            continue;
        }
        if (n < 0 && errno != EAGAIN && errno != EINTR) return FailErrno(), -1;
        int revents = PollFor(fd_, POLLOUT, deadline);
        if (revents < 0) return FailErrno(), -1;
        // Bytes from earlier passes may already be with the driver, but the result is -1 without
        // their count.
        if (revents == 0) return Fail(lasterror::kSemTimeout), -1;
        if (revents & (POLLERR | POLLHUP)) return Fail(lasterror::kGenFailure), -1;
    }
    return static_cast<ptrdiff_t>(done);
}

}  // namespace serial
