// Pieces the line-oriented importers (Pro Atlas, text) share: the lines of a file as they read
// them and the fields of a line. What they build from them is formats/ImportKit.h.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "formats/vxtxtfile.h"

namespace lineimport {

// The lines of an import file through the importers' 1024-byte line buffer. A line of 1024
// bytes or more, like a read fault, ends the reading as the end of the file does.
class ImportLines {
  public:
    explicit ImportLines(const char* path);

    // The file opened and holds at least one line.
    bool HasLines() const { return count_ > 0; }
    // The next line, valid until the next call; false at the end.
    bool Next(std::string_view& line);

  private:
    VXTxtFile file_{10};
    int count_ = 0;
    int read_ = 0;
    char buf_[1024] = {};
};

// The fields of a line between any of the delimiter bytes; a double-byte character never ends
// a field. Empty fields between two delimiters count; a delimiter at the very end opens none.
std::vector<std::string> SplitFields(std::string_view line, const char* delimiters);

// The number that starts at byte `at` of text (the edit-field rule); 0 when text is shorter.
int NumberAt(std::string_view text, size_t at);
// A whole number of any size the text holds (times after 2038 do not fit 32 bits).
int64_t LeadingWhole(std::string_view text);

}  // namespace lineimport
