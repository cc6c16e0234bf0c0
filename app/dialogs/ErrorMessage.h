// The user errors of the map program, shown by code in the red message form, in Japanese on a
// Japanese system and in English elsewhere.
#pragma once

#include <QString>

constexpr int ERR_CANT_OPEN_PORT = 0xF801;
constexpr int ERR_NO_RESPONSE = 0xF802;
constexpr int ERR_NOT_DATA_FILE = 0xF803;
constexpr int ERR_DUPLICATED_ID = 0xF804;
constexpr int ERR_CANT_EXPORT = 0xF805;

// The text of `code` in the system's language; empty for any other code.
QString ErrorMessageText(int code);

// Puts the text of `code` (language looked up on every call) into frmMessage, beeps and shows
// the form modally through the message sink; returns when it is closed. Any other code shows
// nothing.
void ShowErrorMessage(int code);
