// Files of a map: finding them by name, reading them only when they are regular files (a FIFO
// or a device named as a map would block the program or never end), decoding their pictures
// within Map's limits and only when they decode whole, and writing the window's picture.
#pragma once

#include <QImage>
#include <QSize>
#include <QString>
#include <cstdint>
#include <string>

class Map;
class QIODevice;

// `path` when it exists; else the same name with its extension in upper case when that exists
// (maps copied from a case-blind file system); else `path`.
QString FindMapFile(const QString& path);

// Reads a small text file of a map (a calibration, a mapinfo.dat) of at most `limit` bytes.
// False with a reason when it is missing, not a regular file, unreadable or larger.
bool ReadMapText(const QString& path, int64_t limit, std::string& out, QString& why);

// What a picture declares, checked before anything is decoded: its size within the limits
// (at most Map::kMaxSide a side and `budget` bytes as 32-bit pixels) and, for a Windows bitmap,
// bytes for every pixel. The device is read from its start and left there. False with a reason
// (naming `name`) otherwise, also when the size cannot be told.
bool CheckMapPicture(QIODevice& file, const QString& name, int64_t budget, QSize& size,
                     QString& why);
// Decodes a picture that CheckMapPicture takes, as 32-bit RGB of the size it declared.
bool DecodeMapPicture(QIODevice& file, const QString& name, int64_t budget, QImage& out,
                      QString& why);

// The two above on the file `path`, within Map::kImageBudget.
bool ReadMapPictureSize(const QString& path, QSize& size, QString& why);
bool ReadMapPicture(const QString& path, QImage& out, QString& why);

// True when `path` names a file the map is read from: a bitmap map's picture or calibration, a
// tiled map's mapinfo.dat or a tile beside it (by what the file system says, so another
// spelling or a link of the same file counts too).
bool IsFileOfMap(const Map& map, const QString& path);

// Writes the picture to `path` as a Windows bitmap through a temporary file renamed over the
// old one, so that a failure leaves the old file whole. False with the reason otherwise.
bool WriteMapPicture(const QImage& picture, const QString& path, QString& why);
