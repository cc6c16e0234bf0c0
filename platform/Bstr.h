// BSTR: a length-prefixed UTF-16 text allocated by one side and freed by the other. The
// pointer addresses the first character; the 32-bit byte length sits just before it and a NUL
// follows the text. A null BSTR is the empty text everywhere.
//
// The memory comes from malloc, so a text allocated inside a loaded component is freed by its
// host with the same allocator.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

namespace com {

using BSTR = char16_t*;

// A new BSTR holding `len` characters from `text` (NUL-filled when `text` is null); null when
// memory runs out or the length does not fit.
BSTR SysAllocStringLen(const char16_t* text, uint32_t len);
// A new BSTR of a NUL-terminated text; null for a null text.
BSTR SysAllocString(const char16_t* text);
BSTR SysAllocString(std::u16string_view text);
void SysFreeString(BSTR text);
// Characters of the text (0 for null).
uint32_t SysStringLen(BSTR text);

// The characters of a BSTR; a null one is empty.
inline std::u16string_view BstrView(BSTR text) {
    return {text ? text : u"", SysStringLen(text)};
}

// Owns one BSTR and frees it.
class BStr {
  public:
    BStr() = default;
    explicit BStr(std::u16string_view text) : text_(SysAllocString(text)) {}
    ~BStr() { SysFreeString(text_); }
    BStr(BStr&& other) noexcept : text_(other.Detach()) {}
    BStr& operator=(BStr&& other) noexcept {
        if (this != &other) Attach(other.Detach());
        return *this;
    }
    BStr(const BStr&) = delete;
    BStr& operator=(const BStr&) = delete;

    BSTR get() const { return text_; }
    std::u16string_view view() const { return BstrView(text_); }
    // For a callee that stores a new BSTR: frees the old one first.
    BSTR* put() {
        Attach(nullptr);
        return &text_;
    }
    // For a callee that takes the text by reference and may replace it.
    BSTR* ref() { return &text_; }
    void Attach(BSTR text) {
        SysFreeString(text_);
        text_ = text;
    }
    BSTR Detach() {
        BSTR t = text_;
        text_ = nullptr;
        return t;
    }

  private:
    BSTR text_ = nullptr;
};

}  // namespace com
