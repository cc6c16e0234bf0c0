#include "platform/FileOutput.h"

#include <fcntl.h>
#include <sys/random.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <cstdio>
#include <limits>
#include <optional>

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

std::string FolderOf(const std::string& path) {
    const size_t slash = path.rfind('/');
    if (slash == std::string::npos) return ".";
    return slash == 0 ? "/" : path.substr(0, slash);
}

// The file that `path` names once symbolic links are followed (the path itself when it names
// no link, or nothing yet). The replacement is made beside that file, so a link stays a link.
std::optional<std::string> FollowLinks(std::string path) {
    for (int hop = 0; hop < 40; ++hop) {
        struct stat st {};
        if (::lstat(path.c_str(), &st) != 0) {
            if (errno == ENOENT) return path;
            return std::nullopt;
        }
        if (!S_ISLNK(st.st_mode)) return path;
        std::string target(4096, '\0');
        const ssize_t n = ::readlink(path.c_str(), target.data(), target.size());
        if (n <= 0) return std::nullopt;
        if (static_cast<size_t>(n) == target.size()) {
            errno = ENAMETOOLONG;
            return std::nullopt;
        }
        target.resize(static_cast<size_t>(n));
        if (target.front() != '/' && path.find('/') != std::string::npos)
            target = FolderOf(path) + "/" + target;
        path = std::move(target);
    }
    errno = ELOOP;
    return std::nullopt;
}

// Creates a new file of a short name in `folder` (so that any name the folder takes can be
// replaced), with `mode` as a plain create applies it (through the umask).
int CreateTemporary(const std::string& folder, mode_t mode, std::string& name) {
    static constexpr char kDigits[] = "0123456789abcdefghijklmnopqrstuv";
    for (int attempt = 0; attempt < 100; ++attempt) {
        uint64_t r = 0;
        if (::getrandom(&r, sizeof r, GRND_NONBLOCK) != sizeof r)
            r = static_cast<uint64_t>(std::chrono::steady_clock::now().time_since_epoch().count()) ^
                (static_cast<uint64_t>(::getpid()) << 40) ^ static_cast<uint64_t>(attempt);
        name = folder + "/.plorix-";
        for (int i = 0; i < 10; ++i, r >>= 5) name += kDigits[r & 31];
        const int fd =
            ::open(name.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, mode);
        if (fd >= 0 || errno != EEXIST) return fd;
    }
    errno = EEXIST;
    return -1;
}

// What the target is now, when it exists: only a regular file that this process may open for
// writing may be replaced (the same answer an open for writing gives, with every rule of
// permissions the kernel applies). Opened without blocking and never truncated.
bool CheckTarget(const std::string& path, std::optional<struct stat>& existing) {
    struct stat st {};
    if (::stat(path.c_str(), &st) != 0) return errno == ENOENT;
    if (!S_ISREG(st.st_mode)) {
        errno = S_ISDIR(st.st_mode) ? EISDIR : EINVAL;
        return false;
    }
    const int fd = ::open(path.c_str(), O_WRONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
    if (fd < 0) return false;
    const bool regular = ::fstat(fd, &st) == 0 && S_ISREG(st.st_mode);
    ::close(fd);
    if (!regular) {
        errno = EINVAL;
        return false;
    }
    existing = st;
    return true;
}

// The replaced file's owner where the process may give it (root), else at least its group when
// the process belongs to it; then its mode, set-id bits only with the owner kept.
bool KeepOwnerAndMode(int fd, const struct stat& old) {
    const bool owner = ::fchown(fd, old.st_uid, old.st_gid) == 0;
    if (!owner) (void)::fchown(fd, static_cast<uid_t>(-1), old.st_gid);
    return ::fchmod(fd, old.st_mode & (owner ? 07777 : 0777)) == 0;
}

}  // namespace

bool WriteFileReplacing(const std::string& path, const std::function<bool(int fd)>& write) {
    if (path.empty()) {
        errno = ENOENT;
        return false;
    }
    const std::optional<std::string> target = FollowLinks(path);
    if (!target) return false;
    std::optional<struct stat> existing;
    if (!CheckTarget(*target, existing)) return false;

    // Never wider than the file it replaces, even for the moment before its mode is set.
    std::string temp;
    const int fd =
        CreateTemporary(FolderOf(*target), existing ? existing->st_mode & 0777 : 0666, temp);
    if (fd < 0) return false;
    bool ok = !existing || KeepOwnerAndMode(fd, *existing);
    ok = ok && write(fd);
    ok = ok && ::fsync(fd) == 0;
    // The first failure is the reason: the close after it must not replace it.
    const int error = errno;
    const bool closed = ::close(fd) == 0;
    if (!ok) errno = error;
    ok = ok && closed;
    ok = ok && ::rename(temp.c_str(), target->c_str()) == 0;
    if (!ok) {
        const int reason = errno;
        ::unlink(temp.c_str());
        errno = reason;
        return false;
    }
    // The rename itself reaches the disk with the folder.
    if (const int dir = ::open(FolderOf(*target).c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
        dir >= 0) {
        ::fsync(dir);
        ::close(dir);
    }
    return true;
}

bool WriteFileReplacing(const std::string& path, std::span<const uint8_t> bytes) {
    return WriteFileReplacing(path,
                              [bytes](int fd) { return WriteAll(fd, bytes.data(), bytes.size()); });
}

bool WriteFileReplacing(const std::string& path, std::string_view bytes) {
    return WriteFileReplacing(
        path,
        std::span<const uint8_t>(reinterpret_cast<const uint8_t*>(bytes.data()), bytes.size()));
}

int OpenRegularFile(const std::string& path) {
    // Without blocking: opening a FIFO would otherwise wait for a writer. Only a regular file
    // is read; a device or a FIFO may never end.
    const int fd = ::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
    if (fd < 0) return -1;
    struct stat st {};
    if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
        const int error = S_ISDIR(st.st_mode) ? EISDIR : EINVAL;
        ::close(fd);
        errno = error;
        return -1;
    }
    const int flags = ::fcntl(fd, F_GETFL);
    if (flags >= 0) ::fcntl(fd, F_SETFL, flags & ~O_NONBLOCK);
    return fd;
}

bool ReadWholeFile(const std::string& path, size_t limit, std::string& out) {
    const int fd = OpenRegularFile(path);
    if (fd < 0) return false;
    struct stat st {};
    if (::fstat(fd, &st) != 0) st.st_size = 0;
    // Reads straight into the result: sized from fstat, grown when the file is longer.
    std::string data;
    const size_t expected = st.st_size > 0 ? static_cast<size_t>(st.st_size) : 0;
    data.resize(std::min(expected, limit) + 1);
    size_t used = 0;
    bool ok = true;
    while (used <= limit) {
        if (used == data.size()) data.resize(std::min(data.size() * 2 + 65536, limit + 1));
        ssize_t r = ::read(fd, data.data() + used, data.size() - used);
        if (r < 0) {
            if (errno == EINTR) continue;
            ok = false;
            break;
        }
        if (r == 0) break;
        used += static_cast<size_t>(r);
    }
    const int error = errno;
    ::close(fd);
    if (ok && used > limit) {
        errno = EFBIG;
        return false;
    }
    errno = error;
    data.resize(used);
    if (ok) out = std::move(data);
    return ok;
}

bool ReadWholeFile(const std::string& path, std::string& out) {
    return ReadWholeFile(path, std::numeric_limits<size_t>::max() - 1, out);
}

}  // namespace fileio
