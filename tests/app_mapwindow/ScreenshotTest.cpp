// A map window as a user sees it, in both languages: a calibrated map with three tracks,
// waypoints with Japanese names and a route, inside a sub-window of an MDI area. The pictures are
// saved when PLORIX_SCREENSHOT_DIR is set.
#include <gtest/gtest.h>

#include <QLabel>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenu>
#include <QPainter>
#include <QProgressBar>
#include <QScrollArea>
#include <QScrollBar>
#include <QTest>

#include "CommonLib/PlorixFile.h"
#include "MapWindowFixtures.h"
#include "app/mapview/Map.h"
#include "app/mapwindow/MapImageView.h"
#include "app/ui/SjisText.h"
#include "tests/support/form/ScopedLanguage.h"
#include "tests/support/form/Screenshot.h"
#include "tests/support/form/WholeCaptions.h"

namespace {

// A map of a made-up coast: sea, land, a river and two roads.
QImage CoastMap(int width, int height) {
    QImage map(width, height, QImage::Format_RGB888);
    map.fill(QColor(236, 232, 214));
    QPainter painter(&map);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(Qt::NoPen);
    painter.setBrush(QColor(170, 205, 235));
    // The centre is the bottom right corner, so just a quarter of the ellipse is in the picture.
    // At 800 x 620 the sea reaches from x = 400 on the bottom edge to y = 310 on the right edge.
    painter.drawEllipse(QPoint(width, height), width / 2, height / 2);
    painter.setBrush(QColor(200, 225, 190));
    painter.drawEllipse(QRect(60, 60, 260, 180));
    painter.setBrush(Qt::NoBrush);
    painter.setPen(QPen(QColor(120, 170, 220), 5));
    // Ends at (600, 465) in an 800 x 620 picture, which is inside the sea, so the river has a
    // mouth.
    painter.drawLine(QPoint(0, 120), QPoint(width * 3 / 4, height * 3 / 4));
    painter.setPen(QPen(QColor(240, 200, 120), 4));
    painter.drawLine(QPoint(width / 3, 0), QPoint(width / 3, height));
    painter.drawLine(QPoint(0, height / 3), QPoint(width, height / 2));
    return map;
}

// Turns a UTF-8 literal into the Shift-JIS bytes in which the names are handed to PlorixFile. The
// callers pass c_str() of the temporary, which lives until the end of the call.
std::string Sjis(const char* utf8) {
    return QStringToSjis(QString::fromUtf8(utf8));
}

void FillData(PlorixFile& data) {
    std::vector<TrackPoint> walk, drive, ride;
    for (int i = 0; i <= 40; ++i) {
        // Runs from 0 to 1 in 41 points. The positions made from it stay inside the map's bounds
        // of 135 to 136 degrees east and 35 to 36 degrees north.
        const double a = i / 40.0;
        // A wavy line to the south-east in two legs, the second starting at i = 20, halfway:
        // latitude 35.725, altitude 300.
        walk.push_back({35.85 - 0.25 * a, 135.10 + 0.30 * a + 0.03 * std::sin(a * 20),
                        static_cast<int16_t>(i < 20 ? 1 : 2), static_cast<float>(100 + 400 * a)});
        // Bends eastwards through a * a and climbs steadily from 50 to 1250.
        drive.push_back(
            {35.30 + 0.40 * a, 135.20 + 0.50 * a * a, 1, static_cast<float>(50 + 30 * i)});
        // A loop around 35.55, 135.70 that almost closes, as 6.28 is slightly less than a full
        // turn; the altitude swings between 100 and 500.
        ride.push_back({35.55 + 0.15 * std::cos(a * 6.28), 135.70 + 0.15 * std::sin(a * 6.28), 1,
                        static_cast<float>(300 + 200 * std::sin(a * 6.28))});
    }
    AddTestTrack(data, "WALK", walk);
    AddTestTrack(data, "DRIVE", drive);
    AddTestTrack(data, "RIDE", ride);
    AddTestWaypoint(data, Sjis("東京駅").c_str(), 35.62, 135.42);
    AddTestWaypoint(data, Sjis("富士山頂").c_str(), 35.40, 135.55);
    AddTestWaypoint(data, Sjis("皇居").c_str(), 35.75, 135.60);
    AddTestRoute(data, Sjis("海沿いルート").c_str(),
                 {{"R01", 35.20, 135.15}, {"R02", 35.35, 135.35}, {"R03", 35.25, 135.60}});
}

TEST_F(MapWindowTest, ScreenshotsOfAWindowWithAMapInBothLanguages) {
    for (const char* language : {"ja", "en"}) {
        // Must stand before the windows are made, so that they are built with this language's
        // captions. Being declared first, it also outlives the area and its windows.
        ScopedLanguage chosen(language);
        QMdiArea area;
        area.resize(900, 720);
        auto* shown = new TMDIChild(*frame);
        FillData(*shown->FData);
        // The sub-window takes over the widget and the area owns the sub-window, so both go with
        // the area at the end of each turn.
        QMdiSubWindow* sub = area.addSubWindow(shown);
        sub->setWindowTitle(QStringLiteral("NONAME1"));
        area.show();
        sub->resize(860, 680);
        sub->show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&area));
        const std::string base = Path(std::string("coast-") + language);
        // The bounds are west, north, east, south: one degree each way, thus 800 pixels per degree
        // across and 620 down.
        ASSERT_TRUE(WriteMapFiles(base, CoastMap(800, 620), {135.0, 36.0, 136.0, 35.0}));
        shown->FMap->Open(shown->MapImage->GetCanvas(), QString::fromStdString(base + ".bmp"));
        shown->MapImage->FitToPicture();
        shown->RedrawMap();
        // The altitude bar as the Alt Bar command shows it, at the route's start.
        shown->mnuViewAltBar->setChecked(true);
        for (QWidget* w :
             {static_cast<QWidget*>(shown->pbAltitude), static_cast<QWidget*>(shown->stAltMax),
              static_cast<QWidget*>(shown->stAltMin), static_cast<QWidget*>(shown->stAltitude)})
            w->show();
        shown->LayoutAltitudeBar();
        shown->ShowPosition(35.70, 135.25, 350, 135);
        // Lets pending layout and paint events run before the screen is grabbed.
        QCoreApplication::processEvents();

        // The screen shows the picture one to one at the scroll position.
        const QImage screen = shown->scrollArea->viewport()->grab().toImage();
        const QPoint scroll(shown->scrollArea->horizontalScrollBar()->value(),
                            shown->scrollArea->verticalScrollBar()->value());
        const QImage picture = shown->MapImage->Picture().Composed();
        // A viewport point p shows picture point p + scroll: scrolled by (40, 0), screen (100, 80)
        // is picture (140, 80). The points are near the top left, clear of the altitude bar on the
        // right.
        for (const QPoint p : {QPoint(5, 5), QPoint(100, 80), QPoint(200, 150)})
            EXPECT_EQ(screen.pixel(p), picture.pixel(p + scroll)) << p.x() << "," << p.y();
        EXPECT_EQ(shown->stAltitude->text(), "350");

        SaveScreenshot(&area, QStringLiteral("mapwindow-%1").arg(language));
        EXPECT_EQ(FaultText(CaptionFaults(&area)), "");
        for (QMenu* menu :
             {shown->mnuFile, shown->mnuEdit, shown->mnuView, shown->mnuGPS, shown->mnuImport}) {
            // popup() returns at once, unlike exec(), which would wait for a choice. The events
            // processed next let the menu paint before it is saved.
            menu->popup(QPoint(0, 0));
            QCoreApplication::processEvents();
            SaveScreenshot(menu,
                           QStringLiteral("mapwindow-%1-%2").arg(language, menu->objectName()));
            menu->hide();
        }
        // A second window without data or map, in the same area and language, to show the bare
        // view.
        auto* empty = new TMDIChild(*frame);
        QMdiSubWindow* emptySub = area.addSubWindow(empty);
        emptySub->resize(420, 300);
        emptySub->show();
        QCoreApplication::processEvents();
        SaveScreenshot(emptySub, QStringLiteral("mapwindow-%1-empty").arg(language));
        EXPECT_EQ(FaultText(CaptionFaults(emptySub)), "");
    }
}

}  // namespace
