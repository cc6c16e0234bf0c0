#include "platform/FileOutput.h"

#include <cerrno>
#include <cstdio>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace fileio {
namespace {

bool WriteAll(int fd, const uint8_t* p, size_t n) {
    while (n > 0) {
        ssize_t w = ::write(fd, p, n);
        if (w < 0) {
            if (errno == EINTR) continue;
            return false;
        }
        p += w;
        n -= static_cast<size_t>(w);
    }
    return true;
}

}  // namespace

bool WriteFileReplacing(const std::string& path, std::span<const uint8_t> bytes) {
    if (path.empty()) return false;
    std::string temp = path + ".tmpXXXXXX";
    int fd = ::mkstemp(temp.data());
    if (fd < 0) return false;
    // mkstemp creates 0600; give the file the permissions a plain create would.
    mode_t mask = ::umask(0);
    ::umask(mask);
    ::fchmod(fd, 0666 & ~mask);
    bool ok = WriteAll(fd, bytes.data(), bytes.size());
    ok = (::fsync(fd) == 0) && ok;
    ok = (::close(fd) == 0) && ok;
    if (ok) ok = ::rename(temp.c_str(), path.c_str()) == 0;
    if (!ok) ::unlink(temp.c_str());
    return ok;
}

bool WriteFileReplacing(const std::string& path, std::string_view bytes) {
    return WriteFileReplacing(
        path, std::span<const uint8_t>(reinterpret_cast<const uint8_t*>(bytes.data()), bytes.size()));
}

bool ReadWholeFile(const std::string& path, std::string& out) {
    // Without blocking: opening a FIFO would otherwise wait for a writer. Only a regular file
    // is read; a device or a FIFO may never end.
    int fd = ::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
    if (fd < 0) return false;
    struct stat st {};
    if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
        const int error = S_ISDIR(st.st_mode) ? EISDIR : EINVAL;
        ::close(fd);
        errno = error;
        return false;
    }
    // Reads straight into the result: sized from fstat, grown when the file is longer.
    std::string data;
    const size_t expected = st.st_size > 0 ? static_cast<size_t>(st.st_size) : 0;
    data.resize(expected + 1);
    size_t used = 0;
    bool ok = true;
    for (;;) {
        if (used == data.size()) data.resize(data.size() * 2 + 65536);
        ssize_t r = ::read(fd, data.data() + used, data.size() - used);
        if (r < 0) {
            if (errno == EINTR) continue;
            ok = false;
            break;
        }
        if (r == 0) break;
        used += static_cast<size_t>(r);
    }
    ::close(fd);
    data.resize(used);
    if (ok) out = std::move(data);
    return ok;
}

}  // namespace fileio
