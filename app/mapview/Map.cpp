/*
 * Turns a map file name into a picture on the canvas plus the bounds and pixel size that the
 * projection uses. Open and Reload pick a loader by KindOf; both loaders, like Zoom, go through
 * BuildBitmapBase or BuildTiledBase, which take the wanted level as an argument and finish in
 * ShowBase. Until such a build succeeds, zoom_ still names the level on show, and the
 * out-of-memory fallbacks depend on that. The drawing methods convert positions with ToPixel, so
 * they follow whatever bounds and size the latest load, zoom or SetBounds left behind. Failed
 * loads and zoom steps leave their reason in lastError_.
 */
#include "app/mapview/Map.h"

#include <QFile>
#include <QPainter>
#include <algorithm>
#include <cmath>
#include <limits>

#include "app/mapview/Canvas.h"
#include "app/mapview/MapCalibration.h"
#include "app/mapview/MapFiles.h"
#include "platform/FileOutput.h"
#include "platform/MessageBox.h"

namespace {

constexpr uint32_t kWhite = 0xFFFFFF;
// Red is the low byte in canvas colours; read as a QRgb, the same number would be blue.
constexpr uint32_t kRed = 0x0000FF;
// A calibration file is a few lines; anything much larger is not one.
constexpr qint64 kCalibrationMaxBytes = 1 << 20;
// ParseMapInfo refuses a description larger than this; one byte more shows it.
constexpr qint64 kMapInfoMaxBytes = 1 << 16;

// The map file name without its extension (the last four characters: ".bmp", ".dat").
QString BaseOf(const QString& name) {
    // A name shorter than four characters gives an empty base instead of a negative length, which
    // QString::left would take as the whole string.
    return name.left(std::max<qsizetype>(0, name.size() - 4));
}

int32_t Saturate(double v) {
    // NaN and both infinities give 0. Finite values are clamped before the cast, because
    // converting an out-of-range double to an integer is undefined: 1e12 becomes 2147483647.
    if (!std::isfinite(v)) return 0;
    constexpr double lo = std::numeric_limits<int32_t>::min();
    constexpr double hi = std::numeric_limits<int32_t>::max();
    return static_cast<int32_t>(std::clamp(std::trunc(v), lo, hi));
}

}  // namespace

Map::Map(int width, int height) : width_(width), height_(height) {}

Map::~Map() = default;

void Map::SetSize(int width, int height) {
    width_ = width;
    height_ = height;
}

int64_t Map::ScaleOf(int32_t level) {
    // Widening before abs keeps the lowest int32 value from overflowing, and the cap of 62 keeps
    // the shift inside a signed 64-bit number. Levels 3 and -3 both give 8.
    const int64_t n = std::min<int64_t>(std::abs(int64_t{level}), 62);
    return int64_t{1} << n;
}

Map::Kind Map::KindOf(const QString& name) {
    if (name.isEmpty()) return Kind::None;
    // Only the ending decides, in any letter case, so "tokyo.dat" counts as a bitmap map and leads
    // to the same base name as "tokyo.bmp".
    return name.toLower().endsWith(QStringLiteral("mapinfo.dat")) ? Kind::Tiled : Kind::Bitmap;
}

bool Map::Fail(const QString& why) {
    lastError_ = why;
    return false;
}

bool Map::SizeAtLevel(int64_t width, int64_t height, int32_t level, QSize& out) {
    const int64_t s = ScaleOf(level);
    int64_t w, h;
    if (level > 0) {
        // Beyond the side limit already; also keeps the products from overflowing.
        if (width > kMaxSide || height > kMaxSide || s > kMaxSide) return false;
        w = width * s;
        h = height * s;
    } else {
        // The scale is at least 1, so this cannot divide by zero. A 1000 x 600 map at level -2
        // gives 250 x 150; at level -10 the scale is 1024, both sides become 0 and the level is
        // refused.
        w = width / s;
        h = height / s;
    }
    // The side tests come first, so the product is only formed from sides of at most 32767 and
    // cannot overflow. `out` is written on success only.
    if (w < 1 || h < 1 || w > kMaxSide || h > kMaxSide || w * h * 4 > kImageBudget) return false;
    out = QSize(static_cast<int>(w), static_cast<int>(h));
    return true;
}

bool Map::Open(Canvas* canvas, const QString& mapFileName) {
    // The former name is worth restoring only on the same canvas; on another one the fallback
    // below ends with no map.
    const QString shownName = canvas_ == canvas ? mapFileName_ : QString();
    const int32_t shownZoom = zoom_;
    zoom_ = 0;
    canvas_ = canvas;
    mapFileName_ = mapFileName;
    ForgetPictures();
    if (canvas_) canvas_->Pen.color = kRed;
    if (Reload()) return true;
    // A null base_ tells an unreadable picture from an unreadable calibration. In the second case
    // the new picture is already shown and stays, though Open still answers false.
    if (base_.isNull() && KindOf(mapFileName) != Kind::None) {
        // The picture could not be read: the window keeps the map it showed (read again, so
        // that nothing is held twice while the new one decodes), or none when that is gone too.
        const QString why = lastError_;
        mapFileName_ = shownName;
        zoom_ = shownZoom;
        ForgetPictures();
        if (!Reload()) {
            mapFileName_.clear();
            zoom_ = 0;
            ForgetPictures();
            Reload();
        }
        // The fallback's Reload cleared or replaced the message, so the reason for the requested
        // map is put back last.
        lastError_ = why;
    }
    return false;
}

// Emptying heldName_ is what makes the build methods decode again, since they compare it with
// mapFileName_. The canvas's image is not touched and keeps its own share of the pixels.
void Map::ForgetPictures() {
    // A newly opened map is always read from its files.
    heldName_.clear();
    source_ = QImage();
    tileImages_.clear();
    tiles_ = TileSet{};
    base_ = QImage();
}

bool Map::Reload() {
    lastError_.clear();
    if (!canvas_ || !canvas_->Image()) return Fail(QStringLiteral("no picture to draw on"));
    switch (KindOf(mapFileName_)) {
        case Kind::None:
            // With no map the image is left as it is, and only the projection takes over the
            // canvas's size.
            width_ = canvas_->Width();
            height_ = canvas_->Height();
            return true;
        case Kind::Tiled:
            return LoadTiledMap();
        case Kind::Bitmap:
            break;
    }
    return LoadBitmapMap();
}

// Passing base_ itself is allowed, and BuildBitmapBase does so on a reload to put the undrawn
// pixels back. The size is updated in the same step so that ToPixel matches the new picture.
bool Map::ShowBase(const QImage& base) {
    base_ = base;
    // Shares the pixels until the first drawing, which copies them: the base stays clean.
    *canvas_->Image() = base_;
    width_ = base_.width();
    height_ = base_.height();
    return true;
}

// base_ and the canvas's image share one pixel buffer, so both must let go before its memory is
// freed for the next picture.
void Map::DropBase() {
    base_ = QImage();
    if (canvas_ && canvas_->Image()) *canvas_->Image() = QImage();
}

// Counts the decoded map and the new picture together. An 8000 x 8000 map in 32 bits holds
// 256,000,000 bytes; level 1 needs 1,024,000,000 more, which passes SizeAtLevel alone, but the sum
// exceeds the default budget of 1,073,741,824.
bool Map::WithinBudget(int64_t heldBytes, QSize size, int32_t level) {
    const int64_t bytes = heldBytes + int64_t{size.width()} * size.height() * 4;
    if (bytes <= picturesBudget_) return true;
    return Fail(QStringLiteral("the map at zoom level %1 (%2 x %3 pixels) and the map as decoded "
                               "would need %4 MiB; a window holds at most %5 MiB of map")
                    .arg(level)
                    .arg(size.width())
                    .arg(size.height())
                    .arg(bytes >> 20)
                    .arg(picturesBudget_ >> 20));
}

bool Map::BuildBitmapBase(int32_t level) {
    const QString base = BaseOf(mapFileName_);
    if (heldName_ != mapFileName_ || source_.isNull()) {
        QImage picture;
        QString why;
        if (!ReadMapPicture(FindMapFile(base + QStringLiteral(".bmp")), picture, why))
            return Fail(why);
        // Dropped only after the new file has been read, so a failed read leaves the view intact.
        // It also keeps the size comparison below from matching the picture of an earlier file.
        DropBase();
        source_ = std::move(picture);
        tileImages_.clear();
        heldName_ = mapFileName_;
    }
    QSize size;
    if (!SizeAtLevel(source_.width(), source_.height(), level, size))
        return Fail(
            QStringLiteral("the map at zoom level %1 would be too large or too small").arg(level));
    // At the map's own size the base shares the decoded pixels and needs no second picture, hence
    // no budget check.
    if (size == source_.size()) return ShowBase(source_);
    // The picture of this level is held already (a reload): no second scaling.
    if (base_.size() == size) return ShowBase(base_);
    // Checked while the old picture is still there, so a refusal changes nothing on screen.
    if (!WithinBudget(source_.sizeInBytes(), size, level)) return false;
    const int32_t shown = zoom_;
    DropBase();
    QImage scaled = source_.scaled(size, Qt::IgnoreAspectRatio, Qt::FastTransformation);
    if (scaled.isNull()) {
        // zoom_ is still the old level here. The nested call gets level equal to zoom_, so it
        // cannot recurse again, and Fail comes afterwards so that its message is the one that
        // remains.
        if (shown != level) BuildBitmapBase(shown);  // the level shown before, back
        return Fail(QStringLiteral("no memory for the zoomed map"));
    }
    return ShowBase(scaled);
}

bool Map::ReadCalibrationFile() {
    const QString path = FindMapFile(BaseOf(mapFileName_) + QStringLiteral(".dat"));
    std::string text;
    QString why;
    if (!ReadMapText(path, kCalibrationMaxBytes, text, why)) return Fail(why);
    // Starts from the current bounds, because a bound the file does not name keeps its value. The
    // members are assigned only after the box test, so a rejected file leaves the projection
    // alone.
    GeoBounds b{west_, north_, east_, south_};
    if (ReadCalibrationText(text, b) == 0)
        return Fail(QStringLiteral("%1: names none of ido_top, kei_left, ido_bottom, kei_right; "
                                   "not a calibration")
                        .arg(path));
    if (!IsGeoBox(b))
        return Fail(QStringLiteral("%1: the bounds are not a box (north above south, east of "
                                   "west, finite spans)")
                        .arg(path));
    west_ = b.west;
    north_ = b.north;
    east_ = b.east;
    south_ = b.south;
    return true;
}

bool Map::LoadBitmapMap() {
    lastError_.clear();
    if (!canvas_ || !canvas_->Image()) return Fail(QStringLiteral("no picture to draw on"));
    if (mapFileName_.isEmpty()) {
        Clear();
        return true;
    }
    if (!BuildBitmapBase(zoom_)) return false;
    // The picture stays shown when its calibration cannot be read.
    return ReadCalibrationFile();
}

// The description is read on each call, so an edited mapinfo.dat is noticed on reload. Everything
// is prepared in locals, and the members change only once the budget check has passed.
bool Map::BuildTiledBase(int32_t level) {
    std::string text;
    QString why;
    if (!ReadMapText(mapFileName_, kMapInfoMaxBytes, text, why)) return Fail(why);
    TileSet tiles;
    if (!ParseMapInfo(text, tiles, why)) return Fail(why);
    QSize size;
    if (!SizeAtLevel(int64_t{tiles.tileWidth} * tiles.across,
                     int64_t{tiles.tileHeight} * tiles.down, level, size))
        return Fail(
            QStringLiteral("the map at zoom level %1 would be too large or too small").arg(level));

    // Tiles already decoded for this description are used again; a changed one starts afresh.
    std::vector<QImage> held;
    // Copying the vector shares the pixels. Working on a copy keeps tileImages_ whole if a later
    // tile fails to load.
    if (heldName_ == mapFileName_ && tiles_ == tiles) held = tileImages_;
    // 11 is the length of "mapinfo.dat"; the separator stays, so "maps/mapinfo.dat" gives "maps/".
    const QString folder = mapFileName_.left(mapFileName_.size() - 11);
    // Slots without a decoded tile become null images, which the loop below takes as the sign to
    // read the file.
    held.resize(static_cast<size_t>(tiles.Count()));
    if (!CheckTileFiles(tiles, folder, held, why)) return Fail(why);
    int64_t bytes = 0;
    for (int32_t n = 0; n < tiles.Count(); ++n) {
        QImage& tile = held[static_cast<size_t>(n)];
        if (tile.isNull()) {
            if (!ReadMapPicture(TilePath(folder, n), tile, why)) return Fail(why);
        }
        bytes += tile.sizeInBytes();
        if (bytes > kImageBudget)
            return Fail(QStringLiteral("%1: the tiles need more than %2 MiB")
                            .arg(mapFileName_)
                            .arg(kImageBudget >> 20));
    }

    if (!WithinBudget(bytes, size, level)) return false;
    // Must be worked out before DropBase empties base_. It is false when the level does not
    // change, which stops the fallback from calling itself endlessly.
    const bool zooming = !base_.isNull() && level != zoom_;
    DropBase();
    QImage mosaic(size, QImage::Format_RGB32);
    if (mosaic.isNull()) {
        if (zooming) BuildTiledBase(zoom_);  // the level shown before, back
        return Fail(QStringLiteral("no memory for the map"));
    }
    // A new QImage has undefined pixels, so places no tile covers would otherwise show garbage.
    mosaic.fill(Qt::white);
    {
        // The inner block ends the painter before the mosaic is shared with base_ and the canvas.
        QPainter painter(&mosaic);
        for (int32_t n = 0; n < tiles.Count(); ++n) {
            const QRect target = TileRect(tiles, n, level);
            if (!target.isEmpty()) painter.drawImage(target, held[static_cast<size_t>(n)]);
        }
    }
    tiles_ = tiles;
    tileImages_ = std::move(held);
    source_ = QImage();
    heldName_ = mapFileName_;
    west_ = tiles.west;
    north_ = tiles.north;
    east_ = tiles.east;
    south_ = tiles.south;
    return ShowBase(mosaic);
}

bool Map::LoadTiledMap() {
    lastError_.clear();
    if (!canvas_ || !canvas_->Image()) return Fail(QStringLiteral("no picture to draw on"));
    return BuildTiledBase(zoom_);
}

void Map::Clear() {
    if (!canvas_) return;
    canvas_->Brush.color = kWhite;
    canvas_->Brush.style = BrushStyle::Solid;
    canvas_->FillRect(0, 0, canvas_->Width(), canvas_->Height());
}

// Uses the level only for its direction: the current image is doubled or halved, not derived from
// a size at level 0. Halving cuts off what lies right and below, and odd sides lose a pixel: 801
// wide goes to 400, then back to 800.
bool Map::ZoomWithoutMap(int32_t level) {
    QImage& picture = *canvas_->Image();
    const int64_t w = picture.width(), h = picture.height();
    const int64_t nw = level > zoom_ ? w * 2 : w / 2;
    const int64_t nh = level > zoom_ ? h * 2 : h / 2;
    if (nw < 1 || nh < 1 || nw > kMaxSide || nh > kMaxSide || nw * nh * 4 > kImageBudget)
        return Fail(QStringLiteral("a picture of %1 x %2 pixels is out of bounds").arg(nw).arg(nh));
    QImage resized(static_cast<int>(nw), static_cast<int>(nh), QImage::Format_RGB32);
    if (resized.isNull()) return Fail(QStringLiteral("no memory for the picture"));
    resized.fill(Qt::white);
    if (!picture.isNull()) {
        // What was drawn keeps its place at the top left, as a resized bitmap keeps it.
        QPainter painter(&resized);
        painter.drawImage(0, 0, picture);
    }
    picture = std::move(resized);
    width_ = picture.width();
    height_ = picture.height();
    return true;
}

bool Map::Zoom(bool in) {
    lastError_.clear();
    if (!canvas_ || !canvas_->Image()) return Fail(QStringLiteral("no picture to draw on"));
    const int32_t level = in ? zoom_ + 1 : zoom_ - 1;
    bool done = false;
    switch (KindOf(mapFileName_)) {
        case Kind::None:
            done = ZoomWithoutMap(level);
            break;
        case Kind::Tiled:
            done = BuildTiledBase(level);
            break;
        case Kind::Bitmap:
            done = BuildBitmapBase(level);
            // The result is ignored on purpose of the step: the picture already has its new size,
            // so the zoom counts as done, with the old bounds and the reason kept in lastError_.
            if (done) ReadCalibrationFile();
            break;
    }
    if (done) zoom_ = level;
    return done;
}

void Map::SetPen(int32_t colour, int32_t width, int32_t style) {
    if (!canvas_) return;
    if (colour == -1) {
        if (savedPenColor_ == -1) return;
        canvas_->Pen.color = static_cast<uint32_t>(savedPenColor_);
        canvas_->Pen.width = 1;
        canvas_->Pen.style = PenStyle::Solid;
        return;
    }
    // Only one colour is remembered, so a second call with a colour saves the first call's colour.
    // The field is 64 bits wide, so no 32-bit pen colour can be mistaken for the -1 that means
    // none.
    savedPenColor_ = canvas_->Pen.color;
    canvas_->Pen.color = static_cast<uint32_t>(colour);
    canvas_->Pen.width = width;
    canvas_->Pen.style = PenStyleFromNumber(style);
}

void Map::MoveTo(double lat, double lon) {
    if (!canvas_) return;
    // The floating form is not clamped, so a line to a point far outside the picture keeps its
    // direction.
    const QPointF p = ToPixel(lat, lon);
    canvas_->MoveTo(p.x(), p.y());
}

void Map::LineTo(double lat, double lon) {
    if (!canvas_) return;
    const QPointF p = ToPixel(lat, lon);
    canvas_->LineTo(p.x(), p.y());
}

void Map::TextOut(double lat, double lon, const QString& text) {
    if (!canvas_) return;
    const QPointF p = ToPixel(lat, lon);
    canvas_->TextOut(p.x(), p.y(), text);
}

void Map::DrawMarker(double lat, double lon, const QString& text, int32_t colour) {
    if (!canvas_) return;
    const QPointF p = ToPixel(lat, lon);
    // With size 8 and the point at pixel (100, 50), the square runs from (96, 46) to (104, 54) and
    // the text starts at (104, 46). The division is on integers, so an odd size sits off centre: 7
    // gives a half of 3.
    const double half = markerSize_ / 2;
    const double left = p.x() - half, top = p.y() - half;
    const double right = left + markerSize_, bottom = top + markerSize_;
    const uint32_t previous = canvas_->Brush.color;
    canvas_->Brush.color = static_cast<uint32_t>(colour);
    canvas_->FillRect(left, top, right, bottom);
    // Restored before the text is drawn, since TextOut works with the canvas's brush.
    canvas_->Brush.color = previous;
    canvas_->TextOut(right, top, text);
}

bool Map::SetBounds(double west, double north, double east, double south, bool fit) {
    if (!std::isfinite(west) || !std::isfinite(north) || !std::isfinite(east) ||
        !std::isfinite(south) || !(north > south))
        return false;
    north_ = north;
    south_ = south;
    west_ = west;
    // A view across the 180th meridian needs east above west for the projection: west 170 and east
    // -170 are stored as 170 and 190.
    east_ = west < east ? east : east + 360;
    if (!fit || !(width_ >= 1) || !(height_ >= 1)) return true;
    const double across = Distance(north, west, north, east);
    const double down = Distance(north, west, south, west);
    // A top edge at a pole has next to no length, and the ratios below divide by these distances.
    // The bounds then stay as stored, without the fit.
    if (across < 0.0001 || down < 0.0001) return true;
    // Pixels per kilometre across against down. For a 200 x 100 view of 100 km by 100 km it is 2,
    // so a 10 degree span gets 5 degrees more on each side and 200 pixels then cover about 200 km.
    const double r = (width_ / across) / (height_ / down);
    if (r >= 1) {
        const double d = (east - west) * (r - 1) * 0.5;
        west_ = west - d;
        east_ += d;
    } else {
        const double r2 = (across / width_) / (down / height_);
        const double d = (north - south) * (r2 - 1) * 0.5;
        north_ = north + d;
        south_ = south - d;
    }
    return true;
}

void Map::GetBounds(double& west, double& north, double& east, double& south) const {
    west = west_;
    north = north_;
    east = east_;
    south = south_;
}

QPointF Map::ToPixel(double lat, double lon) const {
    // Pixel rows grow downwards, so north_ maps to 0 and south_ to height_. With bounds 36 and 34
    // and a height of 400, latitude 35 gives row 200. Points outside the bounds give values
    // outside the picture.
    const double y = (1 - (lat - south_) / (north_ - south_)) * height_;
    const double x = (lon - west_) / (east_ - west_) * width_;
    return QPointF(std::trunc(x), std::trunc(y));
}

void Map::ToPixel(double lat, double lon, int32_t& x, int32_t& y) const {
    const QPointF p = ToPixel(lat, lon);
    x = Saturate(p.x());
    y = Saturate(p.y());
}

// Inverse of ToPixel apart from its truncation, so a converted pixel yields the position of its
// top-left corner inside the map.
void Map::ToLatLon(double x, double y, double& lat, double& lon) const {
    lat = north_ - y / height_ * (north_ - south_);
    lon = west_ + x / width_ * (east_ - west_);
}

double Map::Distance(double lat1, double lon1, double lat2, double lon2) {
    constexpr double kNear = 2.7777777777777776e-7;  // 0.001 arc second
    // Near 1 the arc cosine magnifies rounding errors, so almost equal points are answered
    // directly.
    if (std::fabs(lat1 - lat2) < kNear && std::fabs(lon1 - lon2) < kNear) return 0;
    constexpr double kPi = 3.14159265359;
    constexpr double kRadians = 1.0 / 360 * 2 * kPi;
    const double a1 = lat1 * kRadians, a2 = lat2 * kRadians;
    const double dl = (lon2 - lon1) * kRadians;
    // Spherical law of cosines. The longitude difference enters through a cosine, so 170 and -170
    // count as 20 degrees apart.
    const double c = std::sin(a1) * std::sin(a2) + std::cos(a1) * std::cos(a2) * std::cos(dl);
    // Rounding can carry the cosine just past 1 for near points, where acos has no value.
    return std::acos(std::clamp(c, -1.0, 1.0)) * 6378137 * 0.001;
}

bool Map::WriteCalibration(int32_t x1, int32_t y1, int32_t x2, int32_t y2, double lon1, double lat1,
                           double lon2, double lat2) {
    lastError_.clear();
    auto fail = [this](const QString& text) {
        msgbox::Show(text.toStdString(), "Error", msgbox::Icon::Stop);
        return Fail(text);
    };
    if (KindOf(mapFileName_) == Kind::Tiled)
        return fail(QStringLiteral("CREATE MAPINFO.DAT FOR PLORIX CE"));
    if (x1 == x2 || y1 == y2)
        return fail(QStringLiteral(
            "The two points share a pixel column or row: pick points apart in both x and y."));
    // Degrees per pixel, extended from point 1 to the picture's edges. In a 400 x 300 picture with
    // (100, 100) at 36 N 139 E and (300, 200) at 35 N 141 E, the steps are -0.01 and 0.01, giving
    // north 37, south 34, west 138 and east 142.
    const double latStep = (lat1 - lat2) / (static_cast<double>(y1) - y2);
    const double lonStep = (lon1 - lon2) / (static_cast<double>(x1) - x2);
    const GeoBounds b{lon1 - lonStep * x1, lat1 - latStep * y1, lon1 + lonStep * (width_ - x1),
                      lat1 + latStep * (height_ - y1)};
    if (!std::isfinite(b.west) || !std::isfinite(b.north) || !std::isfinite(b.east) ||
        !std::isfinite(b.south))
        return fail(QStringLiteral("The points give no finite bounds."));
    // Without characters before the extension there is no base name to write to; this also covers
    // a view with no map.
    if (mapFileName_.size() <= 4) return fail(QStringLiteral("FILE CRELATE ERROR"));
    const std::string text = CalibrationText(b, static_cast<int>(std::trunc(width_)),
                                             static_cast<int>(std::trunc(height_)));
    // Into the file the reader finds, so that no second calibration appears beside it.
    const QString path = FindMapFile(BaseOf(mapFileName_) + QStringLiteral(".dat"));
    if (!fileio::WriteFileReplacing(QFile::encodeName(path).toStdString(), std::string_view(text)))
        return fail(QStringLiteral("FILE CRELATE ERROR"));
    return true;
}
