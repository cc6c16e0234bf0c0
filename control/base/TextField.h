// Copying 8-bit code page 932 text into fixed fields and caller buffers. A cut never splits a
// double-byte character, so a stored text never ends in a dangling lead byte.
#pragma once

#include <cstddef>
#include <cstdint>
#include <span>
#include <string>
#include <string_view>

namespace textfield {

// Length of the longest prefix of `text` of at most `limit` bytes that ends on a character
// boundary.
size_t CutLength(std::string_view text, size_t limit);

// Zeroes the whole field, then copies `text` (null: empty; up to its first NUL) cut to at most
// field size - 1 bytes, so the field always holds a NUL-terminated text.
void Fill(std::span<char> field, const char* text);

// The field's text: up to its first NUL, never past the field's end.
std::string_view View(std::span<const char> field);

// Copy-out rule of the name getters: a null buffer asks for the length of `text`; otherwise
// at most size - 1 bytes and a NUL are written and the number of bytes copied is the answer.
// A size below 1 writes nothing and answers 0.
int32_t CopyOut(std::string_view text, char* buffer, int32_t size);

// The text with its single-byte letters a to z made capital. Both bytes of a double-byte
// character stay as they are: its second byte may have the value of a small letter.
std::string UpperCaseLetters(std::string_view text);

}  // namespace textfield
