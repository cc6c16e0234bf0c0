// Files of a map: finding them by name, and decoding their pictures within Map's budget.
#pragma once

#include <QImage>
#include <QString>

// `path` when it exists; else the same name with its extension in upper case when that exists
// (maps copied from a case-blind file system); else `path`.
QString FindMapFile(const QString& path);

// Decodes a picture as 32-bit RGB, allowing pictures up to Map::kImageBudget. A file that is
// missing, unreadable or too large gives false and a reason.
bool ReadMapPicture(const QString& path, QImage& out, QString& why);
