// The user errors of the map program, shown by code, in Japanese on a Japanese system and in
// English elsewhere. The program shows them in its red message form, which the frame installs
// as the error window; without one a standard message box shows them.
#pragma once

#include <QString>
#include <functional>

constexpr int ERR_CANT_OPEN_PORT = 0xF801;
constexpr int ERR_NO_RESPONSE = 0xF802;
constexpr int ERR_NOT_DATA_FILE = 0xF803;
constexpr int ERR_DUPLICATED_ID = 0xF804;
constexpr int ERR_CANT_EXPORT = 0xF805;

// The text of `code` in the system's language; empty for any other code.
QString ErrorMessageText(int code);

// Beeps and shows the text of `code` (language looked up on every call) through the message
// sink, modally; returns when it is closed. Any other code shows nothing.
void ShowErrorMessage(int code);

// A window that shows an error's text modally and returns when it is closed.
using ErrorWindow = std::function<void(const QString& text)>;
// Installs the error window (an empty one: none) and returns the previous one.
ErrorWindow SetErrorWindow(ErrorWindow window);
