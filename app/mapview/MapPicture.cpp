/*
 * Paints a picture on demand, tile by tile, from a base image and a recorded drawing, into memory
 * that becomes resident only where it is written. The functions that bring tiles up to date first
 * end any painting along with the recording, then take up a changed base, then replay the steps
 * still owed; the later stages rely on the earlier ones. The tile states and `painted_` belong
 * together: a valid tile holds the steps before `painted_`. Only the area given to Show runs ahead
 * of that, until Settle brings the other valid tiles level.
 */
#include "app/mapview/MapPicture.h"

#include <sys/mman.h>
#include <unistd.h>

#include <QPainter>
#include <algorithm>
#include <cstring>

namespace {

// 1024 x 4 x 256 bytes are 1 MiB, so kPaintedBudget amounts to 64 tiles. Narrower tiles at the
// edges are counted as full ones.
constexpr int64_t kTileBytes = int64_t{MapPicture::kTileWidth} * 4 * MapPicture::kTileHeight;

// Absent and stale tiles are both painted anew when needed; they differ in that a stale one still
// occupies memory and counts towards the budget.
enum : uint8_t { kAbsent = 0, kStale = 1, kValid = 2 };

size_t PageSize() {
    static const size_t page = static_cast<size_t>(sysconf(_SC_PAGESIZE));
    return page;
}

// Memory reserved for a picture, whose pages exist only once they are written.
struct Mapping {
    void* address;
    size_t bytes;
};

// QImage calls this when the last image sharing the memory goes. `info` is the Mapping that
// MapTiles allocated, and it is freed here as well.
void Unmap(void* info) {
    auto* mapping = static_cast<Mapping*>(info);
    munmap(mapping->address, mapping->bytes);
    delete mapping;
}

// Gives the pages wholly inside [begin, end) back; they read as zeros afterwards.
void GiveBack(uchar* begin, uchar* end) {
    const uintptr_t page = PageSize();
    // The start is rounded up and the end down, so bytes of a neighbour on a shared page survive.
    // With 4096-byte pages, 5000 to 20000 gives back only 8192 to 16384.
    const uintptr_t from = (reinterpret_cast<uintptr_t>(begin) + page - 1) / page * page;
    const uintptr_t to = reinterpret_cast<uintptr_t>(end) / page * page;
    if (to > from) madvise(reinterpret_cast<void*>(from), to - from, MADV_DONTNEED);
}

// Copies `area` of one 32-bit picture into another of the same size.
void CopyArea(const QImage& from, QImage& into, const QRect& area) {
    // The painter converts between the formats; Source mode replaces the old pixels instead of
    // blending with them.
    if (from.format() != into.format()) {
        QPainter painter(&into);
        painter.setCompositionMode(QPainter::CompositionMode_Source);
        painter.drawImage(area.topLeft(), from, area);
        return;
    }
    const size_t bytes = size_t(area.width()) * 4;
    for (int y = area.top(); y <= area.bottom(); ++y)
        std::memcpy(into.scanLine(y) + size_t(area.left()) * 4,
                    from.constScanLine(y) + size_t(area.left()) * 4, bytes);
}

}  // namespace

// Both canvases are given the addresses of member images, so base_ and tiles_ are replaced by
// assignment in place.
MapPicture::MapPicture() : canvas_(&base_), along_(&tiles_) {
    canvas_.Record(&drawing_);
}

// Detaches `along_` from the recording, because `along_` is destroyed before `drawing_`.
MapPicture::~MapPicture() {
    Settle();
}

// Settle comes before Clear because it may still have to replay steps that Clear drops.
void MapPicture::Restart() {
    Settle();
    drawing_.Clear();
    background_ = 0;
    painted_ = 0;
    FollowBase();
    Invalidate();
}

void MapPicture::Show(const QRect& area) {
    Prepare(area);
    const QRect r = area & QRect(QPoint(0, 0), tiles_.size());
    if (tiles_.isNull() || r.isEmpty()) return;
    // The whole tiles under the area, all of them up to date now.
    alongArea_ = TileRect(r.left() / kTileWidth, r.top() / kTileHeight)
                     .united(TileRect(r.right() / kTileWidth, r.bottom() / kTileHeight));
    // The area is widened to whole tiles so that Settle can subtract it exactly from the valid
    // ones. In a wide picture, columns of pixels 1000 to 1100 touch tiles 0 and 1, giving 0 to
    // 2047.
    alongBatch_.emplace(along_, alongArea_);
    drawing_.PaintAlong(&along_, alongArea_);
}

void MapPicture::Settle() {
    if (!alongBatch_) return;
    // The recording lets go of the canvas before its batch is closed, so no later step reaches it.
    drawing_.PaintAlong(nullptr);
    alongBatch_.reset();
    // The rest of the painted tiles take what was recorded meanwhile.
    if (painted_ < drawing_.Size()) {
        // The area painted along already has these steps and must not get them twice. With
        // `painted_` at 100 and 130 steps recorded, the other valid tiles receive steps 100 to
        // 129.
        for (const QRect& area : ValidRegion() - alongArea_) {
            Canvas onto(&tiles_);
            Canvas::Batch batch(onto, area);
            drawing_.Replay(onto, painted_, drawing_.Size(), area);
        }
    }
    painted_ = drawing_.Size();
}

// Settle runs first because an open batch still paints on the old `tiles_`. When this returns
// false `tiles_` is null, which the callers test.
bool MapPicture::MapTiles(QSize size) {
    Settle();
    tiles_ = QImage();  // the old memory goes first
    columns_ = rows_ = 0;
    valid_.clear();
    validCount_ = 0;
    painted_ = drawing_.Size();
    if (size.isEmpty()) return false;
    // Whole pages a row, so that a tile's rows are pages of its own.
    const size_t page = PageSize();
    // With 4096-byte pages, a row of 1500 pixels takes 6000 bytes and is padded to 8192.
    const size_t line = (size_t(size.width()) * 4 + page - 1) / page * page;
    const size_t bytes = line * size_t(size.height());
    void* address = mmap(nullptr, bytes, PROT_READ | PROT_WRITE,
                         MAP_PRIVATE | MAP_ANONYMOUS | MAP_NORESERVE, -1, 0);
    if (address == MAP_FAILED) return false;
    // The image takes over the mapping, and Unmap releases it with the last reference.
    tiles_ = QImage(static_cast<uchar*>(address), size.width(), size.height(),
                    static_cast<qsizetype>(line), QImage::Format_RGB32, &Unmap,
                    new Mapping{address, bytes});
    // Painters size text given in points by the device's resolution, so the tiles must share the
    // base's.
    tiles_.setDotsPerMeterX(base_.dotsPerMeterX());
    tiles_.setDotsPerMeterY(base_.dotsPerMeterY());
    // Rounded up: 1500 pixels make 2 columns, the second 476 pixels wide.
    columns_ = (size.width() + kTileWidth - 1) / kTileWidth;
    rows_ = (size.height() + kTileHeight - 1) / kTileHeight;
    valid_.assign(size_t(columns_) * rows_, kAbsent);
    return true;
}

void MapPicture::FollowBase() {
    // After a failed mapping `tiles_` stays null, so the next use tries again.
    if (base_.size() != tiles_.size() || (tiles_.isNull() && !base_.isNull())) {
        MapTiles(base_.size());
        baseKey_ = base_.cacheKey();
    } else if (base_.cacheKey() != baseKey_) {
        // Other pixels under the drawing: everything is painted again.
        Invalidate();
        baseKey_ = base_.cacheKey();
    }
}

void MapPicture::Invalidate() {
    for (uint8_t& tile : valid_)
        if (tile == kValid) tile = kStale;  // its memory stays for the next painting
    validCount_ = 0;
    // No valid tile is left to catch up, and a tile painted later replays the drawing from step 0.
    painted_ = drawing_.Size();
}

bool MapPicture::Valid(int column, int row) const {
    return valid_[size_t(row) * columns_ + column] == kValid;
}

QRect MapPicture::TileRect(int column, int row) const {
    return QRect(column * kTileWidth, row * kTileHeight, kTileWidth, kTileHeight) &
           QRect(QPoint(0, 0), tiles_.size());
}

QRegion MapPicture::ValidRegion() const {
    QRegion region;
    for (int row = 0; row < rows_; ++row)
        for (int column = 0; column < columns_; ++column)
            if (Valid(column, row)) region += TileRect(column, row);
    return region;
}

QRegion MapPicture::MissingTiles(const QRegion& area, int& count) const {
    QRegion missing;
    count = 0;
    const QRect picture(QPoint(0, 0), tiles_.size());
    for (const QRect& part : area) {
        const QRect r = part & picture;
        if (r.isEmpty()) continue;
        for (int row = r.top() / kTileHeight; row <= r.bottom() / kTileHeight; ++row)
            for (int column = r.left() / kTileWidth; column <= r.right() / kTileWidth; ++column) {
                if (Valid(column, row)) continue;
                const QRect tile = TileRect(column, row);
                // Parts of the region can touch the same tile. Tiles do not overlap, so an
                // intersection means this very tile is already listed, and `count` stays the
                // number of distinct tiles.
                if (missing.intersects(tile)) continue;
                missing += tile;
                ++count;
            }
    }
    return missing;
}

void MapPicture::Release(int column, int row) {
    uint8_t& state = valid_[size_t(row) * columns_ + column];
    if (state == kValid) --validCount_;
    state = kAbsent;
    const QRect tile = TileRect(column, row);
    // bits() detaches a shared QImage, so no copy of `tiles_` may be alive here: the whole picture
    // would be copied out of the mapping.
    uchar* bits = tiles_.bits();
    const size_t line = size_t(tiles_.bytesPerLine());
    if (columns_ == 1) {  // whole rows: one run of memory
        GiveBack(bits + line * tile.top(), bits + line * (tile.bottom() + 1));
        return;
    }
    // A 476-pixel tile fills 1904 bytes of its page. Without the padding up to the line's end,
    // GiveBack would find no whole page to release.
    const bool last = column == columns_ - 1;  // its rows run on to the end of the line
    for (int y = tile.top(); y <= tile.bottom(); ++y) {
        uchar* begin = bits + line * y + size_t(tile.left()) * 4;
        GiveBack(begin, last ? bits + line * (y + 1) : begin + size_t(tile.width()) * 4);
    }
}

void MapPicture::GiveBackTilesOutside(const QRegion& kept) {
    for (int row = 0; row < rows_; ++row)
        for (int column = 0; column < columns_; ++column) {
            const QRect tile = TileRect(column, row);
            if (valid_[size_t(row) * columns_ + column] != kAbsent && !kept.intersects(tile) &&
                !pinned_.intersects(tile))
                Release(column, row);
        }
}

void MapPicture::PaintArea(QImage& into, const QRect& area, size_t to) const {
    // Without a map the drawing starts by filling the picture white: the base needs no copy.
    if (to == 0 || !drawing_.CoversWhole(Size())) CopyArea(base_, into, area);
    if (to == 0) return;
    Canvas onto(&into);
    Canvas::Batch batch(onto, area);
    drawing_.Replay(onto, 0, to, area);
}

// Callers must have run Settle, since the area painted along is not left out here.
void MapPicture::PaintPending() {
    if (painted_ >= drawing_.Size()) return;
    if (validCount_ > 0) {
        for (const QRect& area : ValidRegion()) {
            Canvas onto(&tiles_);
            Canvas::Batch batch(onto, area);
            drawing_.Replay(onto, painted_, drawing_.Size(), area);
        }
    }
    painted_ = drawing_.Size();
}

void MapPicture::Prepare(const QRegion& area) {
    Settle();
    FollowBase();
    if (tiles_.isNull()) return;
    PaintPending();
    int count = 0;
    const QRegion missing = MissingTiles(area, count);
    if (missing.isEmpty()) return;
    int resident = 0;
    for (uint8_t tile : valid_) resident += tile != kAbsent;
    // 60 resident tiles and 5 missing ones exceed 64 and trigger the release. The budget is not a
    // hard limit: tiles inside `area` or under the pinned rectangle stay even when they alone
    // exceed it.
    if ((resident + count) * kTileBytes > kPaintedBudget) GiveBackTilesOutside(area);
    for (const QRect& part : missing) {
        PaintArea(tiles_, part, drawing_.Size());
        for (int row = part.top() / kTileHeight; row <= part.bottom() / kTileHeight; ++row)
            for (int column = part.left() / kTileWidth; column <= part.right() / kTileWidth;
                 ++column) {
                uint8_t& state = valid_[size_t(row) * columns_ + column];
                if (state != kValid) ++validCount_;
                state = kValid;
            }
    }
}

void MapPicture::Paint(QPainter& onto, const QRect& area) {
    Settle();
    FollowBase();
    const QRect r = area & QRect(QPoint(0, 0), Size());
    if (r.isEmpty()) return;
    // Without memory for the tiles, the code falls through and shows the base alone.
    if (HasDrawing() && !tiles_.isNull()) {
        Prepare(r);
        onto.drawImage(r.topLeft(), tiles_, r);
        return;
    }
    // Nothing drawn: the base shows, with what was put on painted tiles (the mark) over it.
    onto.drawImage(r.topLeft(), base_, r);
    if (validCount_ == 0) return;
    for (const QRect& tile : ValidRegion() & r) onto.drawImage(tile.topLeft(), tiles_, tile);
}

QImage MapPicture::Composed() {
    Settle();
    FollowBase();
    if (!HasDrawing() && validCount_ == 0) return base_;
    // The valid tiles are copied below, so they need every recorded step first.
    PaintPending();
    // The new image's pixels are uninitialised; the two loops below split its rectangle between
    // them and fill all of it. Unpainted parts go straight into `out`, so the tile budget is not
    // touched.
    QImage out(Size(), QImage::Format_RGB32);
    if (out.isNull()) return out;
    out.setDotsPerMeterX(base_.dotsPerMeterX());
    out.setDotsPerMeterY(base_.dotsPerMeterY());
    const QRegion painted = tiles_.isNull() ? QRegion() : ValidRegion();
    for (const QRect& area : painted) CopyArea(tiles_, out, area);
    for (const QRect& area : QRegion(out.rect()) - painted) PaintArea(out, area, drawing_.Size());
    return out;
}

// Works from the recording and not from the tiles, so painting along need not end first. The deep
// copy keeps the steps off the base.
QImage MapPicture::Background() const {
    if (background_ == 0) return base_;
    QImage out = base_.copy();
    Canvas onto(&out);
    Canvas::Batch batch(onto);
    drawing_.Replay(onto, 0, background_);
    return out;
}
