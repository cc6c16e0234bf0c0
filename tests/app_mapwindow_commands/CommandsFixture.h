// A shown map window of 400 x 300 pixels with settings in a registry folder of the test's own,
// a folder for its files, file dialogs answered in the order the test queues the answers, and
// every message recorded (the file commands' fixture, shown).
#pragma once

#include <gtest/gtest.h>

#include <QApplication>
#include <QImage>
#include <QLineEdit>
#include <QPushButton>
#include <QScrollArea>
#include <QScrollBar>
#include <QTest>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "CommonLib/PlorixFile.h"
#include "app/dialogs/InpWaypoint.h"
#include "app/mapview/Canvas.h"
#include "app/mapview/Map.h"
#include "app/mapview/MapCalibration.h"
#include "app/mapwindow/MDIChild.h"
#include "app/mapwindow/MapImageView.h"
#include "app/settings/VXTOption.h"
#include "app/ui/FileDialog.h"
#include "tests/app_mapwindow_file/FileCommandTest.h"
#include "tests/support/form/DialogRunner.h"
#include "tests/support/form/RecordingMessageSink.h"

// What a test types into the waypoint input dialog; a field left unset keeps what the dialog
// offered.
struct Typed {
    // An empty string differs from unset: the field is cleared and nothing is typed. Keep the
    // order of the fields, because tests name them in designated initializers, which must follow
    // it.
    std::optional<QString> id = std::nullopt;
    std::optional<QString> comment = std::nullopt;
    std::optional<QString> latitude = std::nullopt;   // the easting in the UTM dialog
    std::optional<QString> longitude = std::nullopt;  // the northing in the UTM dialog
    std::optional<QString> altitude = std::nullopt;
    std::optional<QString> symbol = std::nullopt;
    std::optional<QString> dspl = std::nullopt;
    std::optional<QString> zone = std::nullopt;
    std::optional<QString> band = std::nullopt;
};

// What the dialog showed when it opened.
struct Offered {
    QString title;
    // Zone and band stay empty when the dialog has no such fields.
    QString latitude, longitude, altitude, symbol, dspl, id, comment, zone, band;
};

// The file commands' fixture, with the window shown at 400 x 300 pixels.
class CommandsTest : public FileCommandTest {
  protected:
    void SetUp() override {
        FileCommandTest::SetUp();
        window = window_.get();
        window->resize(400, 300);
        window->show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(window));
    }
    void TearDown() override {
        EXPECT_EQ(PendingModalAnswers(), 0);
        FileCommandTest::TearDown();
    }

    // The whole picture as the window shows it.
    QImage Picture() { return window->MapImage->Picture().Composed(); }
    // Draws black over the whole picture through the window's canvas, as a stale drawing lies
    // on it until a redraw.
    void BlackenPicture() {
        Canvas& canvas = *window->MapImage->GetCanvas();
        const CanvasBrush brush = canvas.Brush;
        canvas.Brush.color = 0x000000;
        canvas.FillRect(0, 0, canvas.Width(), canvas.Height());
        canvas.Brush = brush;
        window->MapImage->update();
    }

    // "<base>.bmp" from the picture and its "<base>.dat" with the bounds.
    void WriteMap(const std::string& base, const QImage& picture, const GeoBounds& bounds) {
        ASSERT_TRUE(picture.save(QString::fromStdString(base + ".bmp"), "BMP"));
        std::ofstream dat(base + ".dat", std::ios::binary);
        dat << CalibrationText(bounds, picture.width(), picture.height());
        ASSERT_TRUE(dat.good());
    }
    // A map of this size with a pattern, so that pixels tell places apart, opened by Reopen Map.
    void ReopenMap(int width, int height, const GeoBounds& bounds) {
        QImage map(width, height, QImage::Format_RGB32);
        for (int y = 0; y < height; ++y)
            for (int x = 0; x < width; ++x) map.setPixel(x, y, qRgb(x % 256, y % 256, 128));
        WriteMap(Path("area"), map, bounds);
        Choose(Path("area.bmp"));
        window->mnuReopenMapClick();
        ASSERT_TRUE(window->FMap->HasMap());
    }
    void Choose(const std::string& path) { FileCommandTest::Choose(path, 1); }

    // Answers the next waypoint input dialog: types, then OK (or Cancel).
    void AnswerInput(const Typed& typed, bool ok = true, Offered* offered = nullptr) {
        // Runs later, inside the dialog's modal loop, so call this before the click that opens the
        // dialog. `typed` is copied for that reason, while `offered` must still be alive when the
        // dialog opens. Several calls queue up and are used in order.
        AnswerNextModal([typed, ok, offered](QWidget* modal) {
            auto* dialog = qobject_cast<TfrmInpWaypoint*>(modal);
            ASSERT_NE(dialog, nullptr) << modal->objectName().toStdString();
            // Looked up by name because only the UTM dialog has them; otherwise both are null and
            // `type` skips them.
            auto* zone = dialog->findChild<QLineEdit*>("edtZone1");
            auto* band = dialog->findChild<QLineEdit*>("edtZone2");
            // Read before any typing, so these are the dialog's own values.
            if (offered) {
                offered->title = dialog->windowTitle();
                offered->id = dialog->edtWaypointID->text();
                offered->comment = dialog->edtComment->text();
                offered->latitude = dialog->edtLatitude->text();
                offered->longitude = dialog->edtLongitude->text();
                offered->altitude = dialog->edtAltitude->text();
                offered->symbol = dialog->edtSymbol->text();
                offered->dspl = dialog->edtDspl->text();
                if (zone) offered->zone = zone->text();
                if (band) offered->band = band->text();
            }
            auto type = [](QLineEdit* edit, const std::optional<QString>& text) {
                if (!edit || !text) return;
                // Without clearing, the keys would be added to the offered text. Key events also
                // pass through the field's input handling, which setText would bypass.
                edit->clear();
                QTest::keyClicks(edit, *text);
            };
            type(dialog->edtWaypointID, typed.id);
            type(dialog->edtComment, typed.comment);
            type(dialog->edtLatitude, typed.latitude);
            type(dialog->edtLongitude, typed.longitude);
            type(dialog->edtAltitude, typed.altitude);
            type(dialog->edtSymbol, typed.symbol);
            type(dialog->edtDspl, typed.dspl);
            type(zone, typed.zone);
            type(band, typed.band);
            QTest::mouseClick(ok ? dialog->btnOK : dialog->btnCancel, Qt::LeftButton);
        });
    }

    void CtrlClick(QPoint at) {
        // `at` counts from the corner of the whole image widget, not of its visible part.
        QTest::mouseClick(window->MapImage, Qt::LeftButton, Qt::ControlModifier, at);
    }

    QPoint ScrollPosition() const {
        return {window->scrollArea->horizontalScrollBar()->value(),
                window->scrollArea->verticalScrollBar()->value()};
    }

    TMDIChild* window = nullptr;
    RecordingMessageSink& messages = messages_;
};

struct ProfilePoint {
    double lat;
    double lon;
    float alt = 0;
};

// Track 0 of one leg through these points, with its distances.
inline void AddOneLegTrack(PlorixFile& d, const char* name,
                           const std::vector<ProfilePoint>& points) {
    const int t = d.trackCount;
    d.AddTrack(1);
    d.SetTrackName(t, name);
    for (const ProfilePoint& p : points) {
        TrackData point;
        point.lat = p.lat;
        point.lon = p.lon;
        point.alt = p.alt;
        point.segment = 1;
        d.AddTrackData(t, point);
    }
    d.SetTrackSegmentCount(t, 1);
    d.CalcTrackDistance(t, 0);
}
