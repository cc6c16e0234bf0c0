// One statement of a MapServer script (".mps"): a keyword followed by name="value" attributes,
// ended by ";". The reader takes point and line statements with their pos and str attributes.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

class MapServer {
  public:
    static constexpr int32_t kPoint = 101;
    static constexpr int32_t kLine = 102;
    static constexpr int kLabelSize = 42;

    MapServer() = default;

    // Fills kind, position text and label from one statement (without its ";"). Result 1.
    int Parse(std::string_view statement);

    // The statement joined into one line: line ends and "//" comments outside quotes dropped,
    // runs of blanks outside quotes made one space; a backslash inside quotes keeps the
    // character after it.
    static std::string Normalise(std::string_view statement);
    // The statements of a script: its text cut at every ";" that stands outside quotes.
    static std::vector<std::string_view> Statements(std::string_view script);
    // A text ready to stand inside quotes: '"', '\' and ';' escaped with a backslash, line
    // ends made spaces. Parse undoes the escapes.
    static std::string Escape(std::string_view text);

    // kPoint, kLine, or 0 for any other statement.
    int32_t kind = 0;
    // The value of the pos attribute; none until a statement was parsed.
    std::optional<std::string> positionText;
    // The value of the str attribute, at most 41 bytes, zero-terminated.
    char label[kLabelSize] = {};
};
