#include <gtest/gtest.h>

#include <QFile>
#include <QImage>
#include <QPainter>
#include <QPdfWriter>
#include <QPrinter>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <string>
#include <tuple>

#include "CommonLib/PlorixFile.h"
#include "app/mapview/Map.h"
#include "app/mapview/MapCalibration.h"
#include "app/mapwindow/MDIChild.h"
#include "app/mapwindow/MapImageView.h"
#include "app/mapwindow/MapPrint.h"
#include "tests/support/TempFolder.h"
#include "tests/support/form/Screenshot.h"
#include "tests/support/form/TestMapWindowFrame.h"

namespace {

struct LegPoint {
    double lat, lon;
    short leg;
};

// Appends one track. AddTrack answers a count, so one less is the new track's index. The leg
// number of each point becomes its segment.
void AddTrack(PlorixFile& data, std::initializer_list<LegPoint> points) {
    const int t = data.AddTrack(1) - 1;
    for (const LegPoint& p : points) {
        TrackData d{};
        d.lat = p.lat;
        d.lon = p.lon;
        d.segment = p.leg;
        d.alt = 0;
        data.AddTrackData(t, d);
    }
    // Three segments whatever legs the points use, so a track with points in legs 1 and 3 still
    // has an empty leg 2 between them.
    data.SetTrackSegmentCount(t, 3);
}

// A 100 x 100 picture of 135E..136E, 35N..36N printed at 100 dpi on a page of 8 x 11 inches.
class MapPrintTest : public ::testing::Test {
  protected:
    MapPrintTest() : map(100, 100) {
        // The bounds go in as west, north, east, south. One degree over 100 pixels makes a pixel
        // about 0.01 degree.
        map.SetBounds(135, 36, 136, 35, false);
        // A QImage made from a size has undefined pixels, so both images are filled before use.
        picture.fill(Qt::white);
        page.fill(Qt::white);
    }
    // Prints and answers the page's colour at picture pixel (x, y).
    void Print() {
        QPainter painter(&page);
        // At 100 dpi the margin is 50, which leaves 700 of 800 pixels for 100 picture pixels:
        // scale 7. The height would allow 10, so the width decides.
        PrintMapPage(painter, ComputePageGeometry(QRectF(0, 0, 800, 1100), 100, 100, 100), picture,
                     data, map, pens);
        painter.end();
        if (const char* dir = std::getenv("PLORIX_SCREENSHOT_DIR"))
            page.save(QString(dir) + "/" +
                      ::testing::UnitTest::GetInstance()->current_test_info()->name() + ".png");
    }
    // The page pixel of a position, shifted by (dx, dy) printer pixels.
    QColor PageAt(double lat, double lon, int dx = 0, int dy = 0) const {
        // Repeats the page geometry by hand: 50 is the margin and 7 the scale. Picture pixel 50
        // lands at 50 + 50 * 7 = 400. Another page size or dpi in Print must be followed here.
        const QPointF p = QPointF(50, 50) + map.ToPixel(lat, lon) * 7;
        return page.pixelColor(int(p.x()) + dx, int(p.y()) + dy);
    }

    Map map;
    QImage picture{100, 100, QImage::Format_RGB32};
    QImage page{800, 1100, QImage::Format_RGB32};
    PlorixFile data;
    // Colours carry red in the low byte: 0x0000FF prints tracks red, 0xFF0000 prints waypoint
    // squares blue.
    PrintPens pens{0x0000FF, 3, 0xFF0000};
};

}  // namespace

TEST(PageGeometry, FillsTheWidthBetweenHalfInchMargins) {
    struct Case {
        int dpi;
        QRectF printable;
        int bitmapWidth, bitmapHeight;
        int margin;
        double scale, width, height;
    };
    // The margin is half an inch in whole pixels: 600 dpi gives 300, 301 dpi gives 150. In the
    // first case 4800 - 600 = 4200, and 4200 / 800 = 5.25. For the tall picture the width would
    // allow 42 but the height only 6000 / 1000 = 6, and the smaller scale wins.
    const Case cases[] = {
        {600, QRectF(0, 0, 4800, 6600), 800, 600, 300, 5.25, 4200, 3150},
        {301, QRectF(0, 0, 2408, 3311), 800, 600, 150, 2108.0 / 800, 2108, 1580},
        // A tall picture: the height decides, the aspect ratio stays.
        {600, QRectF(0, 0, 4800, 6600), 100, 1000, 300, 6.0, 600, 6000},
        // The printable area's own origin is kept.
        {600, QRectF(100, 50, 4800, 6600), 800, 600, 300, 5.25, 4200, 3150},
    };
    for (const Case& c : cases) {
        const PageGeometry g =
            ComputePageGeometry(c.printable, c.dpi, c.bitmapWidth, c.bitmapHeight);
        EXPECT_EQ(g.margin, c.margin) << c.dpi;
        EXPECT_DOUBLE_EQ(g.scale, c.scale) << c.dpi;
        EXPECT_EQ(g.printRect.width(), c.width) << c.dpi;
        EXPECT_EQ(g.printRect.height(), c.height) << c.dpi;
        EXPECT_EQ(g.printRect.left(), c.printable.left() + c.margin);
        EXPECT_EQ(g.printRect.top(), c.printable.top() + c.margin);
        // Only a limit, because the picture need not fill the height: the first case ends at 300 +
        // 3150 of 6600.
        EXPECT_LE(g.printRect.bottom(), c.printable.bottom() - c.margin);
    }
    // A bitmap without width has no scale, so the geometry is not valid.
    EXPECT_FALSE(ComputePageGeometry(QRectF(0, 0, 4800, 6600), 600, 0, 600).valid());
    // Two margins of 300 need 600 pixels, more than the 500 there are.
    EXPECT_FALSE(ComputePageGeometry(QRectF(0, 0, 500, 500), 600, 80, 60).valid());
}

TEST_F(MapPrintTest, ThePictureIsStretchedIntoItsFrame) {
    picture.fill(Qt::yellow);
    Print();
    EXPECT_EQ(PageAt(35.5, 135.5), QColor(Qt::yellow));
    EXPECT_EQ(page.pixelColor(49, 49), QColor(Qt::black));  // the frame
    EXPECT_EQ(page.pixelColor(20, 20), QColor(Qt::white));  // the margin
}

// A line that joined the end of leg 1 (35.8N, 135.9E) to the start of leg 3 (35.2N, 135.1E) would
// cross the centre, which is why the centre must be white.
TEST_F(MapPrintTest, AnEmptyLegDoesNotEndItsTrack) {
    // Leg 1 along 35.8N, leg 2 without points, leg 3 along 35.2N.
    AddTrack(data, {{35.8, 135.1, 1}, {35.8, 135.9, 1}, {35.2, 135.1, 3}, {35.2, 135.9, 3}});
    Print();
    EXPECT_EQ(PageAt(35.8, 135.5), QColor(Qt::red));
    EXPECT_EQ(PageAt(35.2, 135.5), QColor(Qt::red));
    EXPECT_EQ(PageAt(35.5, 135.5), QColor(Qt::white));  // legs are not joined
}

TEST_F(MapPrintTest, ALegOutsideThePictureDrawsNothing) {
    // The leg runs from 137E to 134E and back, across the picture's longitudes but north of its
    // edge at 36N.
    AddTrack(data, {{37, 137, 1}, {37.5, 134, 1}, {38, 137, 1}});
    Print();
    for (int y = 0; y < page.height(); y += 2)
        for (int x = 0; x < page.width(); x += 2)
            ASSERT_NE(page.pixelColor(x, y), QColor(Qt::red)) << x << "," << y;
}

TEST_F(MapPrintTest, WaypointsAndRoutesGetTheirSquares) {
    // The two calls answer differently: AddWaypoint gives the index 0, AddRoute gives the count 1
    // for the route with index 0.
    ASSERT_EQ(data.AddWaypoint(1), 0);
    data.SetWaypoint(0, "W1", "", 35.3, 135.5, 0, 0, 0, 18, 3);
    ASSERT_EQ(data.AddRoute(), 1);
    data.SetRouteName(0, "R1");
    // The route runs corner to corner through the centre, where its line is sampled below;
    // waypoint W1 lies off that line.
    data.InsertRouteWaypoint(0, 0, "A", "", 35.9, 135.1, 0, 0, 18, 3);
    data.InsertRouteWaypoint(0, 1, "B", "", 35.1, 135.9, 0, 0, 18, 3);
    Print();
    // A square's lower right corner is at the point (its lower left pixel is off the line).
    EXPECT_EQ(PageAt(35.3, 135.5, -4, -1), QColor(Qt::blue));
    EXPECT_EQ(PageAt(35.3, 135.5, -6, -6), QColor(Qt::white));
    EXPECT_EQ(PageAt(35.9, 135.1, -4, -1), QColor(0, 128, 0));  // the route's first
    EXPECT_EQ(PageAt(35.1, 135.9, -4, -1), QColor(Qt::blue));
    // Without tracks the route line has the page's default pen.
    EXPECT_EQ(PageAt(35.5, 135.5), QColor(Qt::black));
}

class MapPrintPdf : public TempFolderTest {};

TEST_F(MapPrintPdf, APageOfEightInchesAt600Dpi) {
    QPrinter printer(QPrinter::HighResolution);
    printer.setOutputFormat(QPrinter::PdfFormat);
    printer.setOutputFileName(QString::fromStdString(Path("map.pdf")));
    printer.setResolution(600);
    printer.setPageSize(QPageSize(QSizeF(8, 10), QPageSize::Inch));
    // Full page and zero margins make the printable area the whole sheet, 8 * 600 = 4800 pixels
    // wide.
    printer.setFullPage(true);
    printer.setPageMargins(QMarginsF(0, 0, 0, 0));
    QImage picture(800, 600, QImage::Format_RGB32);
    picture.fill(Qt::yellow);
    Map map(800, 600);
    PlorixFile data;
    const QRectF printable = printer.pageRect(QPrinter::DevicePixel);
    EXPECT_EQ(printable.width(), 4800);
    const PageGeometry g = ComputePageGeometry(printable, printer.logicalDpiX(), 800, 600);
    EXPECT_EQ(g.margin, 300);
    EXPECT_DOUBLE_EQ(g.scale, 5.25);
    {
        // The painter's scope ends before the file is read, because the PDF is only complete once
        // painting has ended.
        QPainter painter(&printer);
        PrintMapPage(painter, g, picture, data, map, PrintPens{});
    }
    QFile pdf(QString::fromStdString(Path("map.pdf")));
    ASSERT_TRUE(pdf.open(QIODevice::ReadOnly));
    // PDF sizes are in points, 72 to the inch: 8 * 72 = 576 and 10 * 72 = 720.
    EXPECT_TRUE(pdf.readAll().contains("/MediaBox [0 0 576.000000 720.000000]"));
}

namespace {

// A map window without a map, one red track across it, printed through its Print command.
class WindowPrintTest : public TempFolderTest {
  protected:
    void SetUp() override {
        TempFolderTest::SetUp();
        window.resize(400, 300);
        AddTrack(*window.FData, {{35.8, 135.1, 1}, {35.2, 135.9, 1}});
        window.RedrawMap();
        window.PrintDialog1 = [this](QPrinter& printer, QWidget*) {
            asked = true;
            printer.setOutputFormat(QPrinter::PdfFormat);
            printer.setOutputFileName(QString::fromStdString(Path("page.pdf")));
            printer.setResolution(600);
            printer.setPageSize(QPageSize(QPageSize::A4));
            return answer;
        };
    }
    QImage RenderedPage(int dpi) {
        const std::string command = "pdftoppm -r " + std::to_string(dpi) + " -png -singlefile " +
                                    Path("page.pdf") + " " + Path("page") + " 2>/dev/null";
        if (std::system(command.c_str()) != 0) return {};
        return QImage(QString::fromStdString(Path("page.png")));
    }
    // The page's text as pdftotext reads it.
    std::string PageText() {
        const std::string command =
            "pdftotext " + Path("page.pdf") + " " + Path("page.txt") + " 2>/dev/null";
        if (std::system(command.c_str()) != 0) return {};
        std::ifstream in(Path("page.txt"));
        return std::string(std::istreambuf_iterator<char>(in), {});
    }

    OwnMapWindowFrame own;
    TMDIChild window{own.frame};
    bool asked = false;
    bool answer = true;
};

// Looks for nearly red rather than pure red, since rendering at 40 dpi blends a thin line with its
// surroundings.
bool HasReddish(const QImage& image) {
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x) {
            const QColor c = image.pixelColor(x, y);
            if (c.red() > 200 && c.green() < 90 && c.blue() < 90) return true;
        }
    return false;
}

}  // namespace

TEST_F(WindowPrintTest, PrintsTheGridAndTheDataAndLeavesTheWindowAsItWas) {
    // The track is printed at the printer's resolution: a pen of 8 printer pixels shows at 100 dpi.
    own.settings.PenWidth = 8;
    const QImage before = window.MapImage->Picture().Composed();
    window.mnuFilePrintClick();
    ASSERT_TRUE(asked);
    EXPECT_EQ(window.MapImage->Picture().Composed(), before);
    const QImage page = RenderedPage(100);
    ASSERT_FALSE(page.isNull()) << "pdftoppm could not render the page";
    if (const char* dir = std::getenv("PLORIX_SCREENSHOT_DIR"))
        page.save(QString(dir) + "/printed-page.png");
    // A4 at 100 dpi: 827 x 1169.
    EXPECT_NEAR(page.width(), 827, 2);
    EXPECT_NEAR(page.height(), 1169, 2);
    EXPECT_TRUE(HasReddish(page));
}

namespace {

struct LabelCase {
    const char* name;
    bool withMap;
};

class PrintedLabelsTest : public WindowPrintTest,
                          public ::testing::WithParamInterface<LabelCase> {};

// Pixels of the page in a colour: a pure blue, or white.
int CountIn(const QImage& page, const QRect& area, bool (*colour)(QColor)) {
    int n = 0;
    for (int y = area.top(); y <= area.bottom(); ++y)
        for (int x = area.left(); x <= area.right(); ++x) n += colour(page.pixelColor(x, y));
    return n;
}
bool Blue(QColor c) {
    return c.blue() > 180 && c.red() < 80 && c.green() < 80;
}
bool White(QColor c) {
    return c.red() > 235 && c.green() > 235 && c.blue() > 235;
}

}  // namespace

// Every waypoint is printed once, as the vector layer draws it at the printer's resolution: the
// window's own squares and white label boxes (drawn at screen size) are not stretched onto the
// page under it.
TEST_P(PrintedLabelsTest, EachWaypointIsPrintedOnce) {
    const QColor grey(128, 128, 128);
    if (GetParam().withMap) {
        QImage map(400, 300, QImage::Format_RGB32);
        map.fill(grey);
        ASSERT_TRUE(map.save(QString::fromStdString(Path("grey.bmp")), "BMP"));
        std::ofstream(Path("grey.dat"), std::ios::binary)
            << CalibrationText({135.0, 36.0, 136.0, 35.0}, 400, 300);
        ASSERT_TRUE(window.FMap->Open(window.MapImage->GetCanvas(),
                                      QString::fromStdString(Path("grey.bmp"))));
        window.MapImage->FitToPicture();
    }
    for (const auto& [id, lat, lon] : {std::tuple("ALPHA", 35.3, 135.3), {"BRAVO", 35.7, 135.7}}) {
        const int i = window.FData->AddWaypoint(1);
        window.FData->SetWaypoint(i, id, "", lat, lon, 0, 0, 0, 18, 3);
    }
    window.RedrawMap();
    window.mnuFilePrintClick();
    ASSERT_TRUE(asked);

    const std::string text = PageText();
    for (const char* id : {"ALPHA", "BRAVO"}) {
        const size_t first = text.find(id);
        EXPECT_NE(first, std::string::npos) << id;
        EXPECT_EQ(text.find(id, first + 1), std::string::npos) << id << " twice";
    }
    const QImage page = RenderedPage(100);
    ASSERT_FALSE(page.isNull()) << "pdftoppm could not render the page";
    if (const char* dir = std::getenv("PLORIX_SCREENSHOT_DIR"))
        page.save(QString(dir) + "/printed-labels-" + GetParam().name + ".png");
    // The window's squares, stretched, would be blocks of blue; the page's own are 4 printer
    // pixels, less than a pixel here.
    EXPECT_LT(CountIn(page, page.rect(), Blue), 10);
    if (GetParam().withMap) {
        // Inside the printed map nothing is white: no label box of the window's.
        QRect printed;
        for (int y = 0; y < page.height(); ++y)
            for (int x = 0; x < page.width(); ++x)
                if (page.pixelColor(x, y) == grey) printed |= QRect(x, y, 1, 1);
        ASSERT_GT(printed.width(), 400);
        EXPECT_EQ(CountIn(page, printed.adjusted(3, 3, -3, -3), White), 0);
    }
}

INSTANTIATE_TEST_SUITE_P(MapOrGrid, PrintedLabelsTest,
                         ::testing::Values(LabelCase{"map", true}, LabelCase{"grid", false}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(WindowPrintTest, CancelPrintsNothing) {
    answer = false;
    window.mnuFilePrintClick();
    EXPECT_TRUE(asked);
    // The dialog has already set this file name when it answers false, so a missing file shows
    // that nothing was painted.
    EXPECT_FALSE(QFile::exists(QString::fromStdString(Path("page.pdf"))));
}
