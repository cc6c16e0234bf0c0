// What the window shows and what Save Map writes, pixel for pixel, against pictures kept in
// data/: over a map (tracks crossing the window's edges, a leg left out, a dense track, labels,
// routes, the position mark), the same map zoomed in, and the grid without a map zoomed in
// (wide pens, profiles). Set PLORIX_RECORD_PICTURES=1 to write the kept pictures anew.
#include <QFont>
#include <QGuiApplication>
#include <QImageReader>
#include <cmath>
#include <cstdlib>

#include "CommandsFixture.h"

namespace {

// A map of flat squares, so that a misplaced pixel shows and the kept file stays small.
QImage SquaresMap(int width, int height) {
    QImage map(width, height, QImage::Format_RGB32);
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x)
            map.setPixel(x, y, qRgb(150 + (x / 50) % 4 * 25, 160 + (y / 40) % 3 * 30, 170));
    return map;
}

void AddTrack(PlorixFile& data, const char* name, const std::vector<TrackData>& points) {
    const int t = data.trackCount;
    data.AddTrack(1);
    data.SetTrackName(t, name);
    int legs = 0;
    for (const TrackData& p : points) {
        data.AddTrackData(t, p);
        legs = std::max<int>(legs, p.segment);
    }
    data.SetTrackSegmentCount(t, legs);
    data.CalcTrackDistance(t, 0);
}

TrackData Point(double lat, double lon, int leg, float alt = 0) {
    TrackData p;
    p.lat = lat;
    p.lon = lon;
    p.segment = static_cast<int16_t>(leg);
    p.alt = alt;
    return p;
}

// Data over 135 E to 137 E, 35 N to 36 N: long legs that leave the picture and the window,
// a track whose second leg is missing, a dense random walk, waypoints and two routes.
void FillData(PlorixFile& data) {
    AddTrack(data, "LONG",
             {Point(35.9, 134.5, 1, 100), Point(35.1, 137.6, 1, 300), Point(35.8, 136.9, 1, 200),
              Point(35.2, 135.2, 2, 800), Point(36.4, 136.1, 2, 500), Point(34.7, 135.7, 2, 50),
              Point(35.55, 135.05, 3, 400), Point(35.45, 142.0, 3, 900)});
    AddTrack(data, "GAP",
             {Point(35.3, 135.3, 1), Point(35.35, 136.7, 1), Point(35.7, 135.4, 3),
              Point(35.75, 136.6, 3)});
    std::vector<TrackData> walk;
    uint32_t seed = 20240601;
    auto next = [&seed] {
        seed = seed * 1103515245u + 12345u;
        return ((seed >> 8) & 0xFFFF) / 65536.0 - 0.5;
    };
    double lat = 35.5, lon = 135.9;
    for (int i = 0; i < 6000; ++i) {
        lat = std::clamp(lat + next() * 0.01, 34.95, 36.05);
        lon = std::clamp(lon + next() * 0.02, 134.9, 137.1);
        walk.push_back(Point(lat, lon, 1 + i / 700, static_cast<float>(i % 1300)));
    }
    AddTrack(data, "WALK", walk);
    for (int i = 0; i < 40; ++i) {
        const std::string id = "WP" + std::to_string(i);
        const int w = data.AddWaypoint(1);
        data.SetWaypoint(w, id.c_str(), "", 35.02 + (i % 8) * 0.13, 135.03 + (i / 8) * 0.43, 0, 0,
                         0, 18, 3);
    }
    for (int r = 0; r < 2; ++r) {
        data.AddRoute();
        data.SetRouteName(r, r == 0 ? "NORTH-ROUTE" : "SOUTH");
        for (int j = 0; j < 5; ++j) {
            const std::string id = "R" + std::to_string(r) + "P" + std::to_string(j);
            data.InsertRouteWaypoint(r, 99999, id.c_str(), "", (r == 0 ? 35.85 : 35.15) - j * 0.05,
                                     135.2 + j * 0.4, 0, 0, 18, 3);
        }
    }
}

class SamePictureTest : public CommandsTest {
  protected:
    void SetUp() override {
        // One font everywhere, so that the labels are the same on every desktop.
        oldFont_ = QGuiApplication::font();
        QFont font(QStringLiteral("DejaVu Sans"));
        QGuiApplication::setFont(font);
        CommandsTest::SetUp();
    }
    void TearDown() override {
        CommandsTest::TearDown();
        QGuiApplication::setFont(oldFont_);
    }

    // What the window shows: its client area, map, drawings and mark.
    QImage Shown() const {
        return window->scrollArea->viewport()->grab().toImage().convertToFormat(
            QImage::Format_RGB32);
    }
    // What Save Map writes, read back.
    QImage Saved(const std::string& name) {
        Choose(Path(name + ".bmp"));
        window->mnuSaveMapClick();
        EXPECT_TRUE(messages.messages().empty());
        return QImageReader(QPath(name + ".bmp")).read().convertToFormat(QImage::Format_RGB32);
    }
    void ScrollTo(int x, int y) {
        window->scrollArea->horizontalScrollBar()->setValue(x);
        window->scrollArea->verticalScrollBar()->setValue(y);
    }

    // Compares with the kept picture (or keeps it when recording).
    void ExpectKept(const QImage& picture, const std::string& name) {
        const QString kept = QString(PLORIX_TEST_DATA_DIR) + "/same-picture-" +
                             QString::fromStdString(name) + ".png";
        if (const char* dir = std::getenv("PLORIX_SCREENSHOT_DIR"))
            picture.save(QString(dir) + "/same-picture-" + QString::fromStdString(name) + ".png");
        if (std::getenv("PLORIX_RECORD_PICTURES")) {
            ASSERT_TRUE(picture.save(kept, "PNG"));
            return;
        }
        const QImage want = QImage(kept).convertToFormat(QImage::Format_RGB32);
        ASSERT_FALSE(want.isNull()) << kept.toStdString();
        ASSERT_EQ(picture.size(), want.size()) << name;
        int differing = 0;
        QPoint first(-1, -1);
        for (int y = 0; y < want.height(); ++y)
            for (int x = 0; x < want.width(); ++x)
                if (picture.pixel(x, y) != want.pixel(x, y) && differing++ == 0) first = {x, y};
        EXPECT_EQ(differing, 0) << name << ": first at " << first.x() << "," << first.y();
    }

    QFont oldFont_;
};

}  // namespace

TEST_F(SamePictureTest, OverAMapScrolledWithTheMark) {
    WriteMap(Path("area"), SquaresMap(600, 450), {135.0, 36.0, 137.0, 35.0});
    Choose(Path("area.bmp"));
    window->mnuReopenMapClick();
    FillData(data());
    window->RedrawMap();
    ScrollTo(170, 110);
    ASSERT_TRUE(window->ShowPosition(35.55, 136.0, 120, 45));
    ExpectKept(Shown(), "map-shown");
    ExpectKept(Saved("map-saved"), "map-saved");
}

TEST_F(SamePictureTest, OverTheMapZoomedIn) {
    WriteMap(Path("area"), SquaresMap(600, 450), {135.0, 36.0, 137.0, 35.0});
    Choose(Path("area.bmp"));
    window->mnuReopenMapClick();
    FillData(data());
    window->mnuVIewZoomInClick();
    ASSERT_EQ(window->FMap->ZoomLevel(), 1);
    ScrollTo(530, 390);
    ExpectKept(Shown(), "zoomed-shown");
    ExpectKept(Saved("zoomed-saved"), "zoomed-saved");
}

TEST_F(SamePictureTest, OnTheGridWithWidePensAndProfiles) {
    settings().PenWidth = 3;
    settings().RoutePenWidth = 2;
    FillData(data());
    window->mnuViewAltOverlap->trigger();
    ASSERT_TRUE(window->mnuViewAltOverlap->isChecked());
    // Twice the window's size: the window shows a part of the grid.
    window->mnuVIewZoomInClick();
    ASSERT_EQ(window->FMap->ZoomLevel(), 1);
    ScrollTo(150, 240);
    ASSERT_TRUE(window->ShowPosition(35.3, 136.0, 300, 200));
    ExpectKept(Shown(), "grid-shown");
    ExpectKept(Saved("grid-saved"), "grid-saved");
}
