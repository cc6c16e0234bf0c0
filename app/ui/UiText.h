// A text the program shows, in its two languages: Japanese on a Japanese system, English
// elsewhere (see Language.h). Every form, message and command table keeps its texts as these.
#pragma once

#include <QString>

struct UiText {
    const char* japanese;  // UTF-8
    const char* english;   // UTF-8
};

// The text in the system's language, looked up on every call.
QString TextOf(const UiText& text);
