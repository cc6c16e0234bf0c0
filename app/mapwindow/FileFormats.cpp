/*
 * Works out export file names, looking only at the part after the folder.
 */
#include "app/mapwindow/FileFormats.h"

#include "app/ui/FileDialog.h"

namespace mapfile {

QString WithDefaultExtension(const QString& path, std::string_view extension) {
    const QString name = NameOfPath(path);
    // "a.igc" is the shortest name that counts; ".igc" alone gets the extension appended.
    if (name.size() >= 5 && name[name.size() - 4] == '.') return path;
    return path + QString::fromLatin1(extension.data(), static_cast<qsizetype>(extension.size()));
}

QString BaseNameOf(const QString& path) {
    const QString name = NameOfPath(path);
    const qsizetype dot = name.lastIndexOf('.');
    return dot < 0 ? name : name.left(dot);
}

}  // namespace mapfile
