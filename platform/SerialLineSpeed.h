// The line speed of a tty through termios2, which also takes rates without a B constant
// (14400, 28800). Kept apart because the kernel's termios2 header clashes with <termios.h>.
#pragma once

#include <cstdint>

namespace serial {

bool SetLineSpeed(int fd, uint32_t baud);
bool GetLineSpeed(int fd, uint32_t& baud);

}  // namespace serial
