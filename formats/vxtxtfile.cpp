#include "formats/vxtxtfile.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <sys/types.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

#include "CommonLib/InternalCheck.h"
#include "platform/MessageBox.h"

namespace {

constexpr std::string_view kCaption = "VXTxtFile";
constexpr int kHalf = VXTxtFile::BufSize / 2;

}  // namespace

VXTxtFile::VXTxtFile(short delimiter)
    : buffer_(BufSize, '\0'), delimiter_(static_cast<char>(delimiter)) {}

VXTxtFile::~VXTxtFile() {
    Close();
}

int VXTxtFile::Open(const char* path) {
    if (hFile >= 0 || !path) return 0;
    // Non-blocking, so that naming a FIFO cannot hang; only regular files are read.
    int fd = ::open(path, O_RDONLY | O_CLOEXEC | O_NONBLOCK);
    struct stat st {};
    if (fd >= 0 && (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode))) {
        ::close(fd);
        fd = -1;
    }
    if (fd < 0) {
        PLORIX_CHECK_FAILED("INVALID_HANDLE_VALUE != hFile");
        return 0;
    }
    hFile = fd;
    readPosition_ = 0;
    held_ = 0;
    atEnd_ = false;
    readFailed_ = false;
    lineCount_ = -1;
    fault_ = Fault::None;
    Fill(BufSize);
    return 1;
}

void VXTxtFile::Close() {
    if (hFile >= 0) ::close(hFile);
    hFile = -1;
    held_ = 0;
    readPosition_ = 0;
}

void VXTxtFile::Fill(int want) {
    // A short read is not the end of the file: keep reading until the end or an error.
    while (want > 0 && !atEnd_) {
        ssize_t r = ::read(hFile, buffer_.data() + held_, static_cast<size_t>(want));
        if (r < 0 && errno == EINTR) continue;
        if (r <= 0) {
            atEnd_ = true;
            readFailed_ = r < 0;
            break;
        }
        held_ += static_cast<int>(r);
        want -= static_cast<int>(r);
    }
}

int VXTxtFile::CountLines() {
    if (hFile < 0) return 0;
    if (lineCount_ >= 0) return lineCount_;
    // Counted with positioned reads into a scratch buffer, so the lines already held and the
    // read position stay as they are.
    std::vector<char> scratch(BufSize);
    int count = 0;
    char last = delimiter_;
    off_t offset = 0;
    for (;;) {
        ssize_t r = ::pread(hFile, scratch.data(), scratch.size(), offset);
        if (r < 0 && errno == EINTR) continue;
        if (r < 0) {
            fault_ = Fault::ReadError;
            break;
        }
        if (r == 0) break;
        for (ssize_t i = 0; i < r; ++i) count += scratch[static_cast<size_t>(i)] == delimiter_;
        last = scratch[static_cast<size_t>(r - 1)];
        offset += r;
    }
    if (last != delimiter_) ++count;
    lineCount_ = count;
    return count;
}

int VXTxtFile::Fail(Fault fault, char* buf, int blen) {
    fault_ = fault;
    if (buf && blen > 0) buf[0] = '\0';
    return -1;
}

int VXTxtFile::ReadLine(char* buf, int blen) {
    if (!buf || blen < 1) {
        PLORIX_CHECK_FAILED("NULL != buf");
        return Fail(Fault::BadBuffer, buf, blen);
    }
    // Without a file there is no line; 0 (an empty line) would make a read loop spin forever.
    if (hFile < 0) return Fail(Fault::NoFile, buf, blen);
    if (blen >= kHalf) {
        msgbox::Show("Too big buffer", kCaption);
        return Fail(Fault::TooBigBuffer, buf, blen);
    }
    if (atEnd_ && readPosition_ >= held_) {
        fault_ = readFailed_ ? Fault::ReadError : Fault::None;
        return -1;
    }
    const char* begin = buffer_.data() + readPosition_;
    const char* found = static_cast<const char*>(std::memchr(
        begin, static_cast<unsigned char>(delimiter_), static_cast<size_t>(held_ - readPosition_)));
    const int end = found ? static_cast<int>(found - buffer_.data()) : held_;
    if (!found && !atEnd_) {
        // The buffer is full from a position at or before its middle: the line is longer than
        // any line this reader can hold.
        PLORIX_CHECK_FAILED("endp != BufSize");
        msgbox::Show("Buffer Over Flow", kCaption);
        return Fail(Fault::BufferOverflow, buf, blen);
    }
    // Bytes cut off by a read error are not a line.
    if (!found && readFailed_) return Fail(Fault::ReadError, buf, blen);
    int len = end - readPosition_;
    if (len > 0 && buffer_[static_cast<size_t>(end - 1)] == '\r') --len;
    if (len >= blen) {
        PLORIX_CHECK_FAILED("len < blen");
        return Fail(Fault::LineTooLong, buf, blen);
    }
    std::memcpy(buf, begin, static_cast<size_t>(len));
    buf[len] = '\0';
    readPosition_ = end + 1;
    if (held_ == BufSize && readPosition_ > kHalf) {
        std::memmove(buffer_.data(), buffer_.data() + kHalf, kHalf);
        readPosition_ -= kHalf;
        held_ -= kHalf;
        Fill(kHalf);
    }
    fault_ = Fault::None;
    return len;
}
