/*
 * Chooses between Japanese and English, trying an exact environment override before the system
 * locale.
 */
#include "app/ui/Language.h"

#include <QByteArray>
#include <QLocale>
#include <QtGlobal>

bool IsJapaneseSystem() {
    const QByteArray forced = qgetenv("PLORIX_LANGUAGE");
    if (forced == "ja") return true;
    if (forced == "en") return false;
    return QLocale::system().language() == QLocale::Japanese;
}
