// Writing files so that a failure never looks like success and never destroys the previous
// file: the bytes go to a temporary file in the same folder, which is flushed, closed and
// renamed over the target only when every step succeeded.
//
// The replacement keeps the old file's mode (and its owner where the process may give it). A
// symbolic link is written through: its final target is replaced, the link stays. A target
// that is not a regular file, or that the process may not open for writing, is refused with
// errno as that open gives it. On failure errno tells why.
//
// Paths are the bytes the file system takes (UTF-8 on this desktop).
#pragma once

#include <cstdint>
#include <functional>
#include <span>
#include <string>
#include <string_view>

namespace fileio {

// Every text file the system writes ends its lines with CR LF.
inline constexpr std::string_view kLineEnd = "\r\n";

bool WriteFileReplacing(const std::string& path, std::span<const uint8_t> bytes);
bool WriteFileReplacing(const std::string& path, std::string_view bytes);
// The same for contents written by `write` to the temporary file's descriptor, for what is too
// large to hold in memory twice. `write` answers false on failure (with errno set, or a reason
// of its own kept by the caller); the old file then stays as it was.
bool WriteFileReplacing(const std::string& path, const std::function<bool(int fd)>& write);

// Opens a file for reading only when it is a regular file: opened without blocking (a FIFO
// would wait for a writer), checked, then blocking as usual. The descriptor, or -1 with errno
// (EISDIR for a folder, EINVAL for a FIFO or a device).
int OpenRegularFile(const std::string& path);

// Reads a whole file; false when it cannot be opened or read, or is not a regular file.
bool ReadWholeFile(const std::string& path, std::string& out);
// The same for a file that may hold at most `limit` bytes: a longer one gives false with errno
// EFBIG, after reading no more than limit + 1 bytes.
bool ReadWholeFile(const std::string& path, size_t limit, std::string& out);

// Collects the lines of a text file, each ended by CR LF, and writes them in one go.
class TextFileWriter {
  public:
    void Line(std::string_view text) {
        text_.append(text);
        text_.append(kLineEnd);
    }
    void Append(std::string_view text) { text_.append(text); }
    const std::string& text() const { return text_; }
    bool Commit(const std::string& path) const { return WriteFileReplacing(path, text_); }

  private:
    std::string text_;
};

}  // namespace fileio
