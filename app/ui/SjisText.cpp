/*
 * Converts between Shift-JIS bytes and QString, with a shortcut for seven-bit text and the code
 * page 932 converter for the rest.
 */
#include "app/ui/SjisText.h"

#include <algorithm>

#include "platform/CodePage.h"

// Seven-bit text is the same in both: the editors' numbers and coordinates skip the converter.

QString SjisToQString(std::string_view sjis) {
    // The whole text must pass: the second byte of a Shift-JIS pair can itself be below 0x80, so
    // bytes cannot be judged one by one.
    if (std::all_of(sjis.begin(), sjis.end(), [](char c) { return (c & 0x80) == 0; }))
        return QString::fromLatin1(sjis.data(), static_cast<qsizetype>(sjis.size()));
    const std::u16string utf16 = codepage::Cp932ToUtf16(sjis);
    return QString::fromUtf16(utf16.data(), static_cast<qsizetype>(utf16.size()));
}

std::string QStringToSjis(const QString& text) {
    if (std::all_of(text.begin(), text.end(), [](QChar c) { return c.unicode() < 0x80; })) {
        const QByteArray bytes = text.toLatin1();
        return std::string(bytes.constData(), static_cast<size_t>(bytes.size()));
    }
    return codepage::Utf16ToCp932(
        std::u16string_view(reinterpret_cast<const char16_t*>(text.utf16()), text.size()));
}
