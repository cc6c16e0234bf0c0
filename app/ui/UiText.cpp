#include "app/ui/UiText.h"

#include "app/ui/Language.h"

QString TextOf(const UiText& text) {
    return QString::fromUtf8(IsJapaneseSystem() ? text.japanese : text.english);
}
