/*
 * Reads a tty's settings, replaces only the speed and writes them back, so parity, flow control
 * and the rest stay as they were.
 */
#include "platform/SerialLineSpeed.h"

#include <asm/termbits.h>
#include <sys/ioctl.h>

namespace serial {

namespace {

struct StandardRate {
    uint32_t baud;
    unsigned code;
};
constexpr StandardRate kStandardRates[] = {
    {1200, B1200},   {2400, B2400},   {4800, B4800},     {9600, B9600},     {19200, B19200},
    {38400, B38400}, {57600, B57600}, {115200, B115200}, {230400, B230400}, {460800, B460800},
};

}  // namespace

bool SetLineSpeed(int fd, uint32_t baud) {
    struct termios2 tio {};
    if (ioctl(fd, TCGETS2, &tio) != 0) return false;
    // A rate missing from the table, such as 14400, keeps BOTHER, which tells the kernel to use
    // the numeric speed fields.
    unsigned code = BOTHER;
    for (const StandardRate& rate : kStandardRates)
        if (rate.baud == baud) code = rate.code;
    // Output and input speed codes are both cleared first; OR-ing onto old bits would mix two
    // codes.
    tio.c_cflag &= ~(CBAUD | (CBAUD << IBSHIFT));
    tio.c_cflag |= code | (code << IBSHIFT);
    tio.c_ispeed = baud;
    tio.c_ospeed = baud;
    return ioctl(fd, TCSETS2, &tio) == 0;
}

bool GetLineSpeed(int fd, uint32_t& baud) {
    struct termios2 tio {};
    if (ioctl(fd, TCGETS2, &tio) != 0) return false;
    baud = tio.c_ospeed;
    return true;
}

}  // namespace serial
