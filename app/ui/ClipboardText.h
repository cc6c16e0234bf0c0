// The desktop clipboard's plain text as Shift-JIS bytes. The clipboard itself holds Unicode
// text; this is the one place where it meets the program's bytes.
#pragma once

#include <string>
#include <string_view>

// "" when the clipboard holds no text.
std::string ClipboardText();
void SetClipboardText(std::string_view sjis);
