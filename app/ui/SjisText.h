// Shift-JIS data texts to and from the QStrings that widgets show. Bytes without a character
// show as U+FFFD; characters without Shift-JIS bytes come back as '?'.
#pragma once

#include <QString>
#include <string>
#include <string_view>

QString SjisToQString(std::string_view sjis);
std::string QStringToSjis(const QString& text);
