/*
 * Walks the text by character, stepping over double-byte pairs whole, and ends a token at a
 * separator outside them. The constructor counts separators up front; First and Next share
 * position_, so First must be called to start over.
 */
#include "control/base/TextTokenizer.h"

#include "platform/CodePage.h"

namespace {

// Second byte of a code page 932 double-byte character.
bool IsTrailByte(unsigned char b) {
    // The range includes ASCII bytes such as '|' (0x7C), but not ',' (0x2C).
    return (b >= 0x40 && b <= 0x7E) || (b >= 0x80 && b <= 0xFC);
}

}  // namespace

TextTokenizer::TextTokenizer(std::string_view text, std::string_view separators)
    : text_(text), separators_(separators) {
    for (size_t i = 0; i < text_.size(); ++i) {
        if (IsDoubleByteAt(i)) {
            ++i;
        } else if (IsSeparator(text_[i])) {
            ++count_;
        }
    }
}

std::optional<std::string_view> TextTokenizer::First() {
    position_ = 0;
    return Next();
}

std::optional<std::string_view> TextTokenizer::Next() {
    if (position_ >= text_.size()) return std::nullopt;
    size_t end = position_;
    while (end < text_.size()) {
        if (IsDoubleByteAt(end)) {
            end += 2;
        } else if (IsSeparator(text_[end])) {
            break;
        } else {
            ++end;
        }
    }
    std::string_view token(text_.data() + position_, end - position_);
    // Steps past the separator: "a,,b" gives tokens starting at 0, 2 and 3, then position_ is 5
    // and Next returns nothing.
    position_ = end + 1;
    return token;
}

bool TextTokenizer::IsDoubleByteAt(size_t i) const {
    return i + 1 < text_.size() && codepage::IsLeadByte(static_cast<unsigned char>(text_[i])) &&
           IsTrailByte(static_cast<unsigned char>(text_[i + 1]));
}

bool TextTokenizer::IsSeparator(char c) const {
    return separators_.find(c) != std::string::npos;
}
