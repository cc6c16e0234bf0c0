#include "app/ui/SjisText.h"

#include "platform/CodePage.h"

QString SjisToQString(std::string_view sjis) {
    const std::u16string utf16 = codepage::Cp932ToUtf16(sjis);
    return QString::fromUtf16(utf16.data(), static_cast<qsizetype>(utf16.size()));
}

std::string QStringToSjis(const QString& text) {
    return codepage::Utf16ToCp932(
        std::u16string_view(reinterpret_cast<const char16_t*>(text.utf16()), text.size()));
}
