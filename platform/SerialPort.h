// Stand-in for the Win32 serial port: a port opened by its COM name, exclusively, as a Linux
// tty in raw mode; its DCB settings; reads that wait on the time left; whole writes. Failures
// store a Win32 code in the calling thread's last error (platform/LastError.h).
#pragma once

#include <chrono>
#include <cstddef>
#include <cstdint>
#include <span>
#include <string>
#include <string_view>

#include "platform/ManualResetEvent.h"

struct termios;

namespace serial {

// The DCB fields a receiver link sets, with the Win32 codes: Parity 0 none, 1 odd, 2 even,
// 3 mark, 4 space; StopBits 0 one, 1 one and a half (Linux cannot), 2 two.
struct Dcb {
    uint32_t BaudRate = 9600;
    uint8_t ByteSize = 8;
    uint8_t Parity = 0;
    uint8_t StopBits = 0;
};

// The device behind a port name "COMn:" (or "COMn"): the environment variable ZELNIK_COMn
// when it is set (ZELNIK_COM1=/dev/ttyUSB0 for a USB serial adapter), otherwise
// /dev/ttyS<n-1>, the way COM1 is the first on-board port. Empty for any other name.
std::string DevicePathForPort(std::string_view name);

// The termios form of a DCB: raw mode (no echo, no line editing, no CR/LF translation, no
// flow control), CLOCAL and CREAD, the data bits, parity and stop bits; the speed is set
// apart. False (last error 87) for a setting Linux cannot make, such as 1.5 stop bits.
bool ApplyDcb(const Dcb& dcb, termios& tio);

class SerialPort {
  public:
    SerialPort() = default;
    ~SerialPort();
    SerialPort(const SerialPort&) = delete;
    SerialPort& operator=(const SerialPort&) = delete;

    // Opens the port for reading and writing, shared with no one: a port held by another
    // process (or one the user may not open) fails with access denied (5).
    bool Open(std::string_view name);
    bool Close();
    bool IsOpen() const { return fd_ >= 0; }

    bool GetCommState(Dcb& dcb) const;
    // ApplyDcb and the DCB's speed; 14400 and 28800 baud work too.
    bool SetCommState(const Dcb& dcb);

    // Waits up to `timeout` for input and takes all bytes available, up to the buffer's size.
    // Returns the count, 0 on time-out, -1 when the port failed or hung up. A set `wake` ends
    // the wait at once, or keeps it from starting: 0 then too, with last error 995.
    ptrdiff_t Read(std::span<uint8_t> buffer, std::chrono::milliseconds timeout,
                   const waitable::ManualResetEvent* wake = nullptr);
    // Writes all bytes, waiting up to `timeout` for the driver to take them. Returns the count,
    // or -1 when the port failed or the time ran out.
    ptrdiff_t Write(std::span<const uint8_t> bytes, std::chrono::milliseconds timeout);

  private:
    int fd_ = -1;
};

}  // namespace serial
