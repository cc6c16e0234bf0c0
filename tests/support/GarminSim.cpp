#include "tests/support/GarminSim.h"

#include <fcntl.h>
#include <poll.h>
#include <pty.h>
#include <termios.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdlib>
#include <stdexcept>

#include "CommonLib/ByteOrder.h"
#include "platform/SerialLineSpeed.h"

namespace sim {

namespace {

using Clock = std::chrono::steady_clock;
using namespace std::chrono_literals;

// How long the receiver waits for the host's ACK before it sends a packet again, and how often.
constexpr auto kAckTimeout = 1000ms;
constexpr int kSendTries = 8;

bool IsAck(const Frame& f) {
    return f.size() >= 6 && (f[1] == Pid_Ack_Byte || f[1] == Pid_Nak_Byte);
}

Clock::duration WireTime(size_t bytes, uint32_t baud) {
    return std::chrono::duration_cast<Clock::duration>(
        std::chrono::duration<double>(bytes * 10.0 / baud));
}

// Pacing to the line's time: a plain sleep wakes up to a tenth of a millisecond late, as much
// as a whole frame takes at 115200 baud, so the last stretch is waited out awake.
// How late this thread may wake up for an answer that then still starts on time.
constexpr auto kLateWakeUp = 1ms;

void SleepUntil(Clock::time_point due) {
    constexpr auto kAwake = 300us;
    if (due - Clock::now() > kAwake) std::this_thread::sleep_until(due - kAwake);
    while (Clock::now() < due) std::this_thread::yield();
}

}  // namespace

uint16_t FrameWord(const Frame& frame) {
    le::Reader r(FrameData(frame));
    return r.U16();
}

GarminSimulator::GarminSimulator() {
    termios raw{};
    cfmakeraw(&raw);
    raw.c_cflag |= CLOCAL | CREAD;
    cfsetispeed(&raw, B9600);
    cfsetospeed(&raw, B9600);
    char name[256] = {};
    if (openpty(&master_, &slave_, name, &raw, nullptr) != 0)
        throw std::runtime_error("openpty failed");
    slavePath_ = name;
    fcntl(master_, F_SETFL, fcntl(master_, F_GETFL) | O_NONBLOCK);
    fcntl(master_, F_SETFD, FD_CLOEXEC);
    fcntl(slave_, F_SETFD, FD_CLOEXEC);
    thread_ = std::thread([this] { Run(); });
}

GarminSimulator::~GarminSimulator() {
    stop_ = true;
    thread_.join();
    if (master_ >= 0) close(master_);
    if (slave_ >= 0) close(slave_);
}

void GarminSimulator::AttachAsComPort(int n) const {
    setenv(("ZELNIK_COM" + std::to_string(n)).c_str(), slavePath_.c_str(), 1);
}

void GarminSimulator::SetProduct(const ProductInfo& product) {
    std::lock_guard lock(mutex_);
    product_ = product;
}

void GarminSimulator::AddFeature(std::shared_ptr<SimFeature> feature) {
    std::lock_guard lock(mutex_);
    features_.push_back(std::move(feature));
}

void GarminSimulator::InjectFault(Fault fault, int count, int after) {
    std::lock_guard lock(mutex_);
    faults_.push_back({fault, count, after});
}

void GarminSimulator::RefusePackets(uint8_t id) {
    std::lock_guard lock(mutex_);
    refused_.push_back(id);
}

void GarminSimulator::SwitchOff() {
    std::lock_guard lock(mutex_);
    if (!off_) switchedOffAt_ = Clock::now();
    off_ = true;
}

std::optional<Clock::time_point> GarminSimulator::SwitchedOffAt() const {
    std::lock_guard lock(mutex_);
    return switchedOffAt_;
}

void GarminSimulator::SetPacing(bool paced) {
    std::lock_guard lock(mutex_);
    paced_ = paced;
}

void GarminSimulator::SetBaudRate(uint32_t baud) {
    baud_ = baud;
    nextBaud_ = 0;
}
void GarminSimulator::ExpectRateChange(uint32_t baud) {
    nextBaud_ = baud;
}
uint32_t GarminSimulator::BaudRate() const {
    return baud_;
}

std::vector<Frame> GarminSimulator::HostFrames() const {
    std::lock_guard lock(mutex_);
    return hostFrames_;
}

void GarminSimulator::ClearHostFrames() {
    std::lock_guard lock(mutex_);
    hostFrames_.clear();
}

bool GarminSimulator::WaitForHostFrames(size_t count, std::chrono::milliseconds timeout) const {
    std::unique_lock lock(mutex_);
    return hostFrameArrived_.wait_for(lock, timeout, [&] { return hostFrames_.size() >= count; });
}

bool GarminSimulator::WaitForHostFrame(const Frame& frame,
                                       std::chrono::milliseconds timeout) const {
    std::unique_lock lock(mutex_);
    return hostFrameArrived_.wait_for(lock, timeout, [&] {
        return std::find(hostFrames_.begin(), hostFrames_.end(), frame) != hostFrames_.end();
    });
}

uint32_t GarminSimulator::HostLineSpeed() const {
    uint32_t baud = 0;
    serial::GetLineSpeed(slave_, baud);
    return baud;
}

bool GarminSimulator::TakeFault(Fault fault) {
    std::lock_guard lock(mutex_);
    for (auto it = faults_.begin(); it != faults_.end(); ++it) {
        if (it->fault != fault) continue;
        if (it->after > 0) {
            --it->after;
            return false;
        }
        if (--it->count <= 0) faults_.erase(it);
        return true;
    }
    return false;
}

void GarminSimulator::HangUp() {
    if (master_ >= 0) close(master_);
    master_ = -1;
    // Without the slave held open the host sees the hang-up at once.
    if (slave_ >= 0) close(slave_);
    slave_ = -1;
}

void GarminSimulator::Run() {
    while (!stop_) {
        if (master_ < 0) {
            std::this_thread::sleep_for(10ms);
            continue;
        }
        Frame frame;
        if (!deferred_.empty()) {
            frame = std::move(deferred_.front());
            deferred_.erase(deferred_.begin());
            Dispatch(frame);
        } else if (ReadFrame(frame, 50ms)) {
            Dispatch(frame);
        }
    }
}

bool GarminSimulator::ReadFrame(Frame& frame, std::chrono::milliseconds timeout) {
    Clock::time_point deadline = Clock::now() + timeout;
    for (;;) {
        while (pendingPos_ < pendingInput_.size()) {
            uint8_t byte = pendingInput_[pendingPos_++];
            if (decoder_.Hunting()) {
                frameStart_ = Clock::now();
                frameWireBytes_ = 0;
            }
            ++frameWireBytes_;
            FrameDecoder::Status status = decoder_.Feed(byte);
            if (status == FrameDecoder::Status::Corrupt) {
                SendAck(decoder_.corruptId(), Pid_Nak_Byte);
                continue;
            }
            if (status != FrameDecoder::Status::Frame) continue;
            // A frame sent at another rate than the receiver's arrives garbled. ACKs are spared:
            // a pty cannot tell the rate a byte was sent at, and a host that switches right
            // after acknowledging the rate change has sent that ACK at the old rate. A receiver
            // switched off listens at no rate: whatever the host sends is recorded.
            uint32_t host = pendingLineSpeed_, own = baud_, next = nextBaud_;
            auto at = [host](uint32_t rate) { return host > rate * 0.96 && host < rate * 1.04; };
            if (next && at(next)) {
                SetBaudRate(next);
            } else if (decoder_.frame()[1] != Pid_Ack_Byte && !at(own) && !off_) {
                continue;
            }
            bool paced;
            {
                std::lock_guard lock(mutex_);
                paced = paced_;
            }
            if (paced) {
                answerFrom_ = frameStart_ + WireTime(frameWireBytes_, own);
                SleepUntil(*answerFrom_);
            }
            frame.assign(decoder_.frame().begin(), decoder_.frame().begin() + decoder_.length());
            {
                std::lock_guard lock(mutex_);
                hostFrames_.push_back(frame);
            }
            hostFrameArrived_.notify_all();
            return true;
        }
        if (master_ < 0 || stop_) return false;
        auto left = std::chrono::ceil<std::chrono::milliseconds>(deadline - Clock::now());
        if (left.count() <= 0) return false;
        pollfd p{master_, POLLIN, 0};
        int n = poll(&p, 1, static_cast<int>(std::min<long>(left.count(), 50)));
        if (n <= 0) continue;
        uint8_t buffer[4096];
        ssize_t got = read(master_, buffer, sizeof buffer);
        if (got <= 0) {
            // No host has the slave open (EIO): wait for the next one.
            if (got < 0 && errno != EAGAIN) std::this_thread::sleep_for(5ms);
            continue;
        }
        hostBytes_ += static_cast<uint64_t>(got);
        wireMicros_ += static_cast<uint64_t>(got) * 10'000'000ull / std::max<uint32_t>(baud_, 1);
        pendingInput_.assign(buffer, buffer + got);
        pendingLineSpeed_ = HostLineSpeed();
        pendingPos_ = 0;
    }
}

void GarminSimulator::WriteLine(const std::vector<uint8_t>& bytes) {
    // The answer to a host frame starts on the line once that frame has arrived, even when this
    // thread woke up a little late: that wake-up is not the receiver's. No byte is early for its
    // time on the line, and a send that comes later than an answer would starts now.
    Clock::time_point ready = Clock::now();
    if (answerFrom_ && ready - *answerFrom_ < kLateWakeUp) ready = std::min(ready, *answerFrom_);
    answerFrom_.reset();
    if (master_ < 0) return;
    uint32_t host = HostLineSpeed(), own = baud_;
    if (host < own * 0.96 || host > own * 1.04) return;  // the host hears only noise
    bool paced;
    {
        std::lock_guard lock(mutex_);
        paced = paced_;
    }
    sentBytes_ += bytes.size();
    wireMicros_ += bytes.size() * 10'000'000ull / std::max<uint32_t>(own, 1);
    size_t done = 0;
    Clock::time_point start = std::max(ready, lineFreeAt_);
    while (done < bytes.size()) {
        size_t chunk = bytes.size() - done;
        if (paced) {
            // A piece leaves once the line has carried it: no byte reaches the host before its
            // time on the line. Pieces of 4 ms keep the sleeps few.
            chunk = std::min(chunk, std::max<size_t>(1, own / 2500));
            SleepUntil(start + WireTime(done + chunk, own));
        }
        ssize_t n = write(master_, bytes.data() + done, chunk);
        if (n > 0) {
            done += static_cast<size_t>(n);
        } else if (n < 0 && errno == EAGAIN) {
            pollfd p{master_, POLLOUT, 0};
            poll(&p, 1, 50);
            if (stop_) return;
        } else {
            return;
        }
    }
    if (paced) lineFreeAt_ = start + WireTime(bytes.size(), own);
}

void GarminSimulator::SendRaw(const Frame& frame, bool corruptChecksum, bool dropByte) {
    if (off_) return;
    Frame sealed = frame;
    SealFrame(sealed);
    if (corruptChecksum) sealed[sealed.size() - 3] ^= 0x5A;
    std::vector<uint8_t> wire = StuffFrame(sealed);
    if (dropByte && wire.size() > 6) wire.erase(wire.begin() + 3);
    WriteLine(wire);
}

void GarminSimulator::SendAck(uint8_t id, uint8_t ackId) {
    SendRaw(MakeAckFrame(id, ackId));
}

bool GarminSimulator::SendAcked(Frame frame) {
    if (aborted_) return false;
    const uint8_t id = FrameId(frame);
    for (int attempt = 0; attempt < kSendTries && !stop_ && !off_; ++attempt) {
        if (TakeFault(Fault::HangUp)) HangUp();
        if (master_ < 0) return false;
        if (TakeFault(Fault::Oversized)) {
            Frame big = MakeFrame(id, std::vector<uint8_t>(255, 0x10));
            SendRaw(big);
        } else {
            bool badChecksum = TakeFault(Fault::BadChecksum);
            bool dropByte = !badChecksum && TakeFault(Fault::DropByte);
            SendRaw(frame, badChecksum, dropByte);
        }
        Clock::time_point deadline = Clock::now() + kAckTimeout;
        for (;;) {
            auto left = std::chrono::ceil<std::chrono::milliseconds>(deadline - Clock::now());
            Frame reply;
            if (left.count() <= 0 || !ReadFrame(reply, left)) break;  // silence: send again
            if (reply[1] == Pid_Ack_Byte) {
                if (!FrameData(reply).empty() && FrameData(reply)[0] == id) return true;
                continue;  // the host repeating an older ACK
            }
            if (reply[1] == Pid_Nak_Byte) break;
            SendAck(reply[1]);
            if (reply[1] == Pid_Command_Data && FrameWord(reply) == Cmnd_Abort_Transfer) {
                aborted_ = true;
                return false;
            }
            // The host moved on to something else: answer that next.
            deferred_.push_back(reply);
            return false;
        }
    }
    return false;
}

void GarminSimulator::SendProduct() {
    ProductInfo product;
    {
        std::lock_guard lock(mutex_);
        product = product_;
    }
    for (const Frame& f : product.sentBefore)
        if (!SendAcked(f)) return;
    std::vector<uint8_t> data;
    le::Writer w(data);
    w.I16(product.productId);
    w.I16(product.softwareVersion);
    w.Bytes(product.description.data(), product.description.size());
    w.U8(0);
    if (!SendAcked(MakeFrame(Pid_Product_Data, data)) || !product.sendProtocolArray) return;
    std::vector<uint8_t> array;
    le::Writer a(array);
    for (const Protocol& p : product.protocols) {
        a.U8(static_cast<uint8_t>(p.tag));
        a.U16(p.number);
    }
    SendAcked(MakeFrame(Pid_Protocol_Array, array));
}

void GarminSimulator::Dispatch(const Frame& frame) {
    if (IsAck(frame) || off_) return;
    if (TakeFault(Fault::Silence)) return;
    std::vector<std::shared_ptr<SimFeature>> features;
    bool refused;
    {
        std::lock_guard lock(mutex_);
        features = features_;
        refused = std::find(refused_.begin(), refused_.end(), frame[1]) != refused_.end();
    }
    for (auto& f : features)
        if (f->Unheard(frame)) return;
    if (refused || TakeFault(Fault::Nak)) {
        SendAck(frame[1], Pid_Nak_Byte);
        return;
    }
    const uint8_t ackId =
        TakeFault(Fault::WrongAck) ? static_cast<uint8_t>(frame[1] + 1) : frame[1];
    aborted_ = false;
    switch (frame[1]) {
        case Pid_Product_Rqst:
            SendAck(ackId);
            SendProduct();
            return;
        case Pid_Command_Data: {
            SendAck(ackId);
            uint16_t command = FrameWord(frame);
            for (auto& f : features)
                if (f->OnCommand(*this, command)) return;
            // A receiver holding nothing of the kind asked for answers an empty transfer.
            if (command == Cmnd_Transfer_Wpt || command == Cmnd_Transfer_Rte ||
                command == Cmnd_Transfer_Trk) {
                if (SendAcked(MakeWordFrame(Pid_Records, 0)))
                    SendAcked(MakeWordFrame(Pid_Xfer_Cmplt, command));
            }
            return;
        }
        // Upload packets are stored first and acknowledged then, so that a host that has its
        // ACK finds the packet in the receiver.
        case Pid_Records:
            for (auto& f : features) f->OnUploadStart(*this, FrameWord(frame));
            SendAck(ackId);
            return;
        case Pid_Xfer_Cmplt:
            for (auto& f : features) f->OnUploadEnd(*this, FrameWord(frame));
            SendAck(ackId);
            return;
        case Pid_Trk_Hdr:
        case Pid_Trk_Data:
        case Pid_Wpt_Data:
        case Pid_Rte_Hdr:
        case Pid_Rte_Wpt_Data:
        case Pid_Rte_Link_Data:
            for (auto& f : features)
                if (f->OnPacket(*this, frame)) break;
            SendAck(ackId);
            return;
        default:
            // Requests: acknowledged before they are answered.
            SendAck(ackId);
            for (auto& f : features)
                if (f->OnPacket(*this, frame)) return;
    }
}

}  // namespace sim
