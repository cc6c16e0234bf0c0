// Splits 8-bit text at separator bytes without ever cutting a code page 932 double-byte
// character: a separator byte that is the trail byte of such a character does not split.
//
// Tokens are views into the tokenizer's own copy of the text, so they stay valid for the
// tokenizer's lifetime.
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

class TextTokenizer {
  public:
    TextTokenizer(std::string_view text, std::string_view separators);

    // Separator bytes outside double-byte characters plus one, trailing separators included.
    int32_t Count() const { return count_; }

    // Restarts at the beginning; nothing for an empty text.
    std::optional<std::string_view> First();
    // Adjacent separators give an empty token; a separator that ends the text gives none.
    std::optional<std::string_view> Next();

  private:
    bool IsDoubleByteAt(size_t i) const;
    bool IsSeparator(char c) const;

    std::string text_;
    std::string separators_;
    size_t position_ = 0;
    int32_t count_ = 1;
};
