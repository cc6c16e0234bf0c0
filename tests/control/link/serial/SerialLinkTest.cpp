/*
 * Tests SerialDeviceLink over a pseudo-terminal with a simulated receiver at the other end, and
 * the port names and line settings beneath it. After Open, packets go through WritePacketAcked and
 * ReadPacketAcked, which handle acknowledgements, refusals and repeats, or through the plain
 * WritePacket and ReadPacket. The simulator records the host's frames and can be told to spoil its
 * next answers. The timed tests check that silence, an abort or a hang-up ends a wait within its
 * limit, and lasterror::Get tells the causes apart.
 */
#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/ioctl.h>
#include <termios.h>
#include <unistd.h>

#include <thread>

#include "control/link/SerialDeviceLink.h"
#include "platform/LastError.h"
#include "platform/SerialPort.h"
#include "tests/support/GarminSim.h"
#include "tests/support/SimTestSupport.h"

namespace {

using namespace std::chrono_literals;
using Clock = std::chrono::steady_clock;
using sim::Fault;
using sim::Frame;

class SerialLinkTest : public ::testing::Test {
  protected:
    void SetUp() override { receiver.AttachAsComPort(1); }

    // The options point at the fixture's abort event, so a link must not outlive the test. The
    // deadline covers one whole call, with the repeats made inside it.
    LinkOptions Options(std::chrono::milliseconds deadline = FastTimeouts().callDeadline) {
        LinkOptions o;
        o.timeouts = FastTimeouts();
        o.timeouts.callDeadline = deadline;
        o.abortFlag = &abort;
        return o;
    }
    // The host frames of one id, in order.
    std::vector<Frame> HostFramesWithId(uint8_t id) {
        std::vector<Frame> out;
        for (const Frame& f : receiver.HostFrames())
            if (f[1] == id) out.push_back(f);
        return out;
    }
    // The receiver's first answer to a waypoint request: Pid_Records with 0 records.
    bool RequestRecords(SerialDeviceLink& link, PacketSlot& slot) {
        // The slot serves twice, first for the acknowledgement and then for the records packet,
        // which it holds when this returns true. After a failed write no read is tried.
        std::vector<uint8_t> command = MakeCommandFrame(Cmnd_Transfer_Wpt);
        return link.WritePacketAcked(command, slot) && link.ReadPacketAcked(slot);
    }

    sim::GarminSimulator receiver;
    waitable::ManualResetEvent abort;
};

}  // namespace

TEST(SerialPortName, ComPortsMapToDevicesAndCanBeRedirected) {
    // A value inherited from the environment would redirect COM3 and break the first check on it.
    unsetenv("ZELNIK_COM3");
    EXPECT_EQ(serial::DevicePathForPort("COM1:"), "/dev/ttyS0");
    EXPECT_EQ(serial::DevicePathForPort("COM3"), "/dev/ttyS2");
    setenv("ZELNIK_COM3", "/dev/ttyUSB0", 1);
    EXPECT_EQ(serial::DevicePathForPort("COM3:"), "/dev/ttyUSB0");
    unsetenv("ZELNIK_COM3");
    // Port 0, a missing or non-numeric number, a leading zero and another device name all give no
    // path.
    for (const char* bad : {"COM0:", "COM:", "COM::", "LPT1:", "COM01:", "COMx:", ""})
        EXPECT_EQ(serial::DevicePathForPort(bad), "") << bad;
}

TEST_F(SerialLinkTest, OpensOnlyComOneToNineAndOnlyOnce) {
    for (int16_t port : {0, -1, 10, 11}) {
        SerialDeviceLink link(Options());
        EXPECT_FALSE(link.Open(port, 9600, 0, 8, 0)) << port;
        EXPECT_EQ(lasterror::Get(), lasterror::kFileNotFound) << port;
    }
    SerialDeviceLink link(Options());
    ASSERT_TRUE(link.Open(1, 9600, 0, 8, 0));
    // Refused while the link is open, and the open port is kept: Close still succeeds afterwards.
    EXPECT_FALSE(link.Open(1, 9600, 0, 8, 0));
    EXPECT_TRUE(link.Close());
    unsetenv("ZELNIK_COM2");
    SerialDeviceLink missing(Options());
    setenv("ZELNIK_COM2", "/nonexistent/tty", 1);
    EXPECT_FALSE(missing.Open(2, 9600, 0, 8, 0));
    EXPECT_EQ(lasterror::Get(), lasterror::kFileNotFound);
    unsetenv("ZELNIK_COM2");
}

TEST_F(SerialLinkTest, PortHeldElsewhereGivesAccessDenied) {
    serial::SerialPort other;
    // Holds the port as another program would. The failed Open leaves the link usable, so the same
    // object can open once the port is free.
    ASSERT_TRUE(other.Open("COM1:"));
    SerialDeviceLink link(Options());
    EXPECT_FALSE(link.Open(1, 9600, 0, 8, 0));
    EXPECT_EQ(lasterror::Get(), lasterror::kAccessDenied);
    other.Close();
    EXPECT_TRUE(link.Open(1, 9600, 0, 8, 0));
}

TEST(SerialPortSettings, DcbCodesBecomeTermiosFlags) {
    struct Case {
        uint8_t byteSize, parity, stopBits;
        bool ok;
        tcflag_t size, parityFlags, stopFlag;
    };
    // Data bits, parity code, stop bits code, whether they are accepted, then the termios flags
    // expected. Parity 1 to 4 is odd, even, mark and space; CMSPAR selects the last two, with
    // PARODD added for mark. Stop bits code 2 means two bits.
    const Case cases[] = {
        {8, 0, 0, true, CS8, 0, 0},
        {7, 1, 0, true, CS7, PARENB | PARODD, 0},
        {7, 2, 2, true, CS7, PARENB, CSTOPB},
        {8, 3, 0, true, CS8, PARENB | PARODD | CMSPAR, 0},
        {5, 4, 0, true, CS5, PARENB | CMSPAR, 0},
        {8, 0, 1, false, 0, 0, 0},  // one and a half stop bits
        {8, 5, 0, false, 0, 0, 0},
        {9, 0, 0, false, 0, 0, 0},
    };
    for (const Case& c : cases) {
        termios tio{};
        // Starts from a cooked line with flow control on, so that a flag ApplyDcb fails to clear
        // shows up below.
        tio.c_lflag = ICANON | ECHO | ISIG;
        tio.c_iflag = ICRNL | IXON | IXOFF;
        tio.c_oflag = OPOST;
        tio.c_cflag = CRTSCTS;
        serial::Dcb dcb{9600, c.byteSize, c.parity, c.stopBits};
        ASSERT_EQ(serial::ApplyDcb(dcb, tio), c.ok) << int(c.byteSize) << int(c.parity);
        if (!c.ok) {
            EXPECT_EQ(lasterror::Get(), 87u);
            continue;
        }
        EXPECT_EQ(tio.c_lflag & (ICANON | ECHO | ISIG | IEXTEN), 0u);
        EXPECT_EQ(tio.c_iflag & (ICRNL | INLCR | IGNCR | IXON | IXOFF | ISTRIP), 0u);
        EXPECT_EQ(tio.c_oflag & OPOST, 0u);
        // CRTSCTS is in the mask but not in the expected value, so hardware flow control must be
        // off. CLOCAL ignores the modem lines, CREAD enables input.
        EXPECT_EQ(tio.c_cflag & (CLOCAL | CREAD | CRTSCTS), static_cast<tcflag_t>(CLOCAL | CREAD));
        EXPECT_EQ(tio.c_cflag & CSIZE, c.size);
        EXPECT_EQ(tio.c_cflag & (PARENB | PARODD | CMSPAR), c.parityFlags);
        EXPECT_EQ(tio.c_cflag & CSTOPB, c.stopFlag);
    }
}

TEST_F(SerialLinkTest, LineIsRawAtTheRequestedSpeed) {
    struct Case {
        int32_t baud, parity, dataBits, stopBits;
        bool opens;
    };
    // 14400 and 28800 have no standard termios speed constant, so opening at them takes more than
    // picking a flag. The two refused rows have one and a half stop bits and a speed of 0.
    const Case cases[] = {
        {9600, 0, 8, 0, true},   {14400, 0, 8, 0, true}, {28800, 0, 8, 2, true},
        {115200, 0, 8, 0, true}, {9600, 0, 8, 1, false}, {0, 0, 8, 0, false},
    };
    for (const Case& c : cases) {
        SerialDeviceLink link(Options());
        ASSERT_EQ(link.Open(1, c.baud, c.parity, c.dataBits, c.stopBits), c.opens) << c.baud;
        if (!c.opens) {
            EXPECT_EQ(lasterror::Get(), 87u);
            serial::SerialPort again;  // the failed open let go of the port
            EXPECT_TRUE(again.Open("COM1:"));
            continue;
        }
        EXPECT_EQ(receiver.HostLineSpeed(), static_cast<uint32_t>(c.baud));
        // A second descriptor sees the link's settings because they belong to the terminal, not to
        // the descriptor. O_NOCTTY keeps the terminal from becoming the controlling one of the
        // test process.
        int fd = open(receiver.SlavePath().c_str(), O_RDWR | O_NOCTTY);
        ASSERT_GE(fd, 0);
        termios tio{};
        ASSERT_EQ(tcgetattr(fd, &tio), 0);
        close(fd);
        // A pty keeps 8 data bits without parity whatever it is told; the rest shows.
        EXPECT_EQ(tio.c_lflag & (ICANON | ECHO | ISIG | IEXTEN), 0u);
        EXPECT_EQ(tio.c_iflag & (ICRNL | IXON | IXOFF), 0u);
        EXPECT_EQ((tio.c_cflag & CSTOPB) != 0, c.stopBits == 2);
    }
}

TEST_F(SerialLinkTest, AcknowledgedExchangeCarriesEtxAndDleBytes) {
    SerialDeviceLink link(Options());
    ASSERT_TRUE(link.Open(1, 9600, 0, 8, 0));
    PacketSlot slot{};
    // Data with ETX, CR and DLE, which a cooked tty would eat or translate.
    std::vector<uint8_t> frame =
        MakeFrame(0x77, std::vector<uint8_t>{0x03, 0x0D, 0x10, 0x0A, 0x11});
    ASSERT_TRUE(link.WritePacketAcked(frame, slot));
    EXPECT_EQ(FrameId(slot), Pid_Ack_Byte);
    ASSERT_TRUE(receiver.WaitForHostFrames(1, 1s));
    EXPECT_EQ(receiver.HostFrames()[0], frame);  // checksum stored into the caller's frame
    EXPECT_TRUE(RequestRecords(link, slot));
    EXPECT_EQ(FrameId(slot), Pid_Records);
    // The link acknowledged the records packet by its id.
    ASSERT_TRUE(receiver.WaitForHostFrames(3, 1s));
    std::vector<Frame> acks = HostFramesWithId(Pid_Ack_Byte);
    ASSERT_FALSE(acks.empty());
    // 0x1B is the id of the records packet, sent as a word. 0x06 + 0x02 + 0x1B = 0x23, and 0x100 -
    // 0x23 gives the checksum 0xDD.
    EXPECT_EQ(acks.back(), (Frame{0x10, 0x06, 0x02, 0x1B, 0x00, 0xDD, 0x10, 0x03}));
}

TEST_F(SerialLinkTest, BrokenPacketsAreRefusedAndSentAgain) {
    for (Fault fault : {Fault::BadChecksum, Fault::DropByte, Fault::Oversized}) {
        receiver.ClearHostFrames();
        SerialDeviceLink link(Options());
        ASSERT_TRUE(link.Open(1, 9600, 0, 8, 0));
        PacketSlot slot{};
        std::vector<uint8_t> command = MakeCommandFrame(Cmnd_Transfer_Wpt);
        // Strikes the records packet: the command is acknowledged as usual, then the records
        // arrive broken once and are repeated after the NAK.
        receiver.InjectFault(fault);
        ASSERT_TRUE(link.WritePacketAcked(command, slot));
        ASSERT_TRUE(link.ReadPacketAcked(slot)) << static_cast<int>(fault);
        EXPECT_EQ(FrameId(slot), Pid_Records);
        EXPECT_EQ(FrameSize(slot), 2);
        std::vector<Frame> naks = HostFramesWithId(Pid_Nak_Byte);
        ASSERT_EQ(naks.size(), 1u) << static_cast<int>(fault);
        EXPECT_EQ(FrameData(naks[0])[0], Pid_Records);  // the NAK names the packet
        // The completion packet comes next and not a second copy of the records, so both sides are
        // in step again.
        ASSERT_TRUE(link.ReadPacketAcked(slot));
        EXPECT_EQ(FrameId(slot), Pid_Xfer_Cmplt);
    }
}

TEST_F(SerialLinkTest, WriteWaitsForTheAckThatNamesItsPacket) {
    SerialDeviceLink link(Options());
    ASSERT_TRUE(link.Open(1, 9600, 0, 8, 0));
    PacketSlot slot{};
    for (Fault fault : {Fault::Nak, Fault::WrongAck, Fault::Silence}) {
        receiver.ClearHostFrames();
        receiver.InjectFault(fault);
        std::vector<uint8_t> frame = MakeWordFrame(0x55, 7);
        EXPECT_TRUE(link.WritePacketAcked(frame, slot)) << static_cast<int>(fault);
        EXPECT_EQ(FrameData(slot)[0], 0x55);
        // Refused, acknowledged under another id or not answered at all: each time the frame goes
        // out once more, and the second answer is the right one.
        EXPECT_EQ(HostFramesWithId(0x55).size(), 2u) << static_cast<int>(fault);
    }
}

TEST_F(SerialLinkTest, SilentReceiverEndsEveryCallByItsDeadline) {
    // Far more silences than the calls below can use up, so no repeat is answered either.
    receiver.InjectFault(Fault::Silence, 1000);
    SerialDeviceLink link(Options(700ms));
    ASSERT_TRUE(link.Open(1, 9600, 0, 8, 0));
    PacketSlot slot{};
    std::vector<uint8_t> frame = MakeCommandFrame(Cmnd_Transfer_Trk);
    auto start = Clock::now();
    EXPECT_FALSE(link.WritePacketAcked(frame, slot));
    EXPECT_FALSE(link.ReadPacketAcked(slot));
    EXPECT_EQ(link.ReadPacket(slot), 0);
    auto elapsed = Clock::now() - start;
    // Two deadlines and one byte window, with room for a slow machine; never the old 50 s.
    EXPECT_LT(elapsed, 2 * 700ms + 2s);
    EXPECT_EQ(lasterror::Get(), lasterror::kSemTimeout);
}

TEST_F(SerialLinkTest, AbortEndsAWaitAtOnce) {
    receiver.InjectFault(Fault::Silence, 1000);
    SerialDeviceLink link(Options());
    ASSERT_TRUE(link.Open(1, 9600, 0, 8, 0));
    PacketSlot slot{};
    std::thread canceller([&] {
        // Most likely while the link waits; an abort that comes first must end it at once too.
        std::this_thread::sleep_for(100ms);
        abort.Set();
    });
    auto start = Clock::now();
    // EXPECT and not ASSERT: returning before join would destroy a thread that can still be
    // joined, which ends the program.
    EXPECT_FALSE(link.ReadPacketAcked(slot));
    canceller.join();
    EXPECT_LT(Clock::now() - start, FastTimeouts().callDeadline);
}

// The frame is out and the link waits for its ACK: an abort cuts that wait short, and the frame
// is not sent again.
TEST_F(SerialLinkTest, AbortCutsTheWaitForAnAck) {
    receiver.InjectFault(Fault::Silence, 1000);
    LinkOptions options = Options(30s);
    // This and the 30 s deadline are far above the 2 s allowed below, so only the abort can end
    // the wait in time.
    options.timeouts.byteTimeout = 10s;
    SerialDeviceLink link(options);
    ASSERT_TRUE(link.Open(1, 9600, 0, 8, 0));
    PacketSlot slot{};
    std::vector<uint8_t> frame = MakeWordFrame(0x55, 7);
    Clock::time_point cancelled;
    std::thread user([&] {
        // Waits until the frame has reached the receiver, so the abort falls into the wait for the
        // ACK and not before the write.
        receiver.WaitForHostFrames(1, 20s);
        cancelled = Clock::now();
        abort.Set();
    });
    EXPECT_FALSE(link.WritePacketAcked(frame, slot));
    // Taken before join, so the other thread's end does not count. cancelled is read after join,
    // once that thread has written it.
    const Clock::time_point ended = Clock::now();
    user.join();
    EXPECT_LT(ended - cancelled, 2s);  // not the ACK's 10 s window
    EXPECT_EQ(HostFramesWithId(0x55).size(), 1u);
}

TEST_F(SerialLinkTest, HangUpEndsAWaitAtOnce) {
    SerialDeviceLink link(Options());
    ASSERT_TRUE(link.Open(1, 9600, 0, 8, 0));
    PacketSlot slot{};
    std::vector<uint8_t> command = MakeCommandFrame(Cmnd_Transfer_Wpt);
    receiver.InjectFault(Fault::HangUp);  // right after it acknowledges the command
    auto start = Clock::now();
    link.WritePacketAcked(command, slot);  // the ACK may be lost with the line
    EXPECT_FALSE(link.ReadPacketAcked(slot));
    // A lost line reports its own error, different from the timeout of a silent receiver.
    EXPECT_EQ(lasterror::Get(), lasterror::kGenFailure);
    EXPECT_LT(Clock::now() - start, FastTimeouts().callDeadline);
}

TEST_F(SerialLinkTest, ReadPacketSkipsOneAckNotTwo) {
    SerialDeviceLink link(Options());
    ASSERT_TRUE(link.Open(1, 9600, 0, 8, 0));
    PacketSlot slot{};
    // The receiver ACKs the request, then its Pid_Records follows.
    std::vector<uint8_t> command = MakeCommandFrame(Cmnd_Transfer_Wpt);
    // WritePacket does not wait for the ACK, so it is still unread when ReadPacket starts, which
    // skips it and returns the records.
    ASSERT_GT(link.WritePacket(command), 0);
    ASSERT_GT(link.ReadPacket(slot), 0);
    EXPECT_EQ(FrameId(slot), Pid_Records);
    // Two ACKs in a row (a NAK'ed packet and a request): the second one is returned.
    receiver.InjectFault(Fault::WrongAck);
    std::vector<uint8_t> a = MakeWordFrame(0x55, 1), b = MakeWordFrame(0x56, 1);
    ASSERT_GT(link.WritePacket(a), 0);
    ASSERT_GT(link.WritePacket(b), 0);
    // The ACK with the wrong id was skipped. The 8 bytes are DLE, id, size, two data bytes,
    // checksum, DLE and ETX.
    ASSERT_EQ(link.ReadPacket(slot), 8);
    EXPECT_EQ(FrameId(slot), Pid_Ack_Byte);
    EXPECT_EQ(FrameData(slot)[0], 0x56);
}

TEST_F(SerialLinkTest, NakFromTheReceiverRepeatsTheLastAck) {
    SerialDeviceLink link(Options(400ms));
    ASSERT_TRUE(link.Open(1, 9600, 0, 8, 0));
    PacketSlot slot{};
    // Right after Open the last acknowledged id is 0: the host NAKs nothing, so make the
    // receiver NAK the next packet and read that NAK through ReadPacketAcked.
    receiver.InjectFault(Fault::Nak);
    std::vector<uint8_t> frame = MakeWordFrame(0x55, 1);
    ASSERT_GT(link.WritePacket(frame), 0);
    // Forgets the frame just written, so that the list shows what the link sends while it reads.
    receiver.ClearHostFrames();
    EXPECT_FALSE(link.ReadPacketAcked(slot));  // nothing follows the NAK
    std::vector<Frame> acks = HostFramesWithId(Pid_Ack_Byte);
    ASSERT_FALSE(acks.empty());
    EXPECT_EQ(FrameData(acks[0])[0], 0);
}
