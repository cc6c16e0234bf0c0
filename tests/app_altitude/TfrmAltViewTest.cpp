/*
 * Works the altitude form through its widgets, with keys, mouse clicks and selections, and reads
 * the outcome from texts, box colours and pixels of the chart picture. The fixture supplies two
 * tracks and a form in English. Open loads the tracks, sets the edges and shows the window, and
 * has to run before a test looks at pixels. Pixel checks go through At, which turns a fraction of
 * the width and a height into a position in the current picture.
 */
#include <gtest/gtest.h>

#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QSpinBox>
#include <QTest>
#include <QToolBar>

#include "app/altitude/Alt.h"
#include "app/altitude/AltView.h"
#include "app/altitude/ChartImage.h"
#include "app/settings/VXTOption.h"
#include "tests/app_altitude/AltSamples.h"
#include "tests/platform_com/TempConfig.h"
#include "tests/support/form/RecordingMessageSink.h"
#include "tests/support/form/Screenshot.h"
#include "tests/support/form/WholeCaptions.h"

namespace {

const QRgb kRed = qRgb(255, 0, 0);
const QRgb kBlue = qRgb(0, 0, 255);
// Box colours: aqua for an edge value at rest, lime for one typed but not yet entered.
const QColor kAqua(0, 255, 255);
const QColor kLime(0, 255, 0);

// The member order matters: the temporary configuration exists before settings_ is built, and
// form_ is destroyed before the settings and track data it was given.
class AltViewForm : public ::testing::Test {
  protected:
    void SetUp() override {
        // Has to precede the construction of the form, which takes its captions from this
        // variable.
        qputenv("PLORIX_LANGUAGE", "en");
        // Leg 1 at 50 m over 1000 m, leg 2 at 25 m over 500 m.
        AddSampleTrack(data_, "TWO LEGS",
                       {{0, 50, 1, 1719792000},
                        {1000, 50, 1, 1719795600},
                        {1000, 25, 2, 1719799200},
                        {1500, 25, 2, 1719802800}});
        // The name is held as raw bytes, which the track list is expected to show as トラック. At 2000
        // m this is the longest leg, so it sets the distance range when all tracks are drawn; its
        // points carry no time.
        AddSampleTrack(data_, "\x83\x67\x83\x89\x83\x62\x83\x4e", {{0, 75, 1}, {2000, 75, 1}});
        form_ = std::make_unique<TfrmAltView>(settings_);
    }
    // Also undoes the switch to "ja" that some tests leave behind, so the next test does not
    // inherit it.
    void TearDown() override { qunsetenv("PLORIX_LANGUAGE"); }

    // The 1500 passed here does not last: drawing works out its own x range, and the right label
    // then reads 2.000 km. A failed ASSERT leaves only this function, not the test that called it.
    void Open(double yMin = 0, double yMax = 100) {
        form_->LoadTracks(&data_);
        form_->SetRanges(0, 1500, yMin, yMax);
        form_->show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(form_.get()));
    }
    // The pixel of the chart at a fraction of its width and an altitude of the range 0..100.
    QRgb At(double across, double alt) const {
        // The scaler is the test's own and stays at 0 to 100 whatever edges the form has, so after
        // an edge change `alt` is a percentage of the height. `across` must stay below 1 and `alt`
        // above 0, because 1 and 0 map to the column and row just outside the picture.
        const QImage& picture = form_->Picture();
        Alt scaler;
        scaler.SetSize(picture.width(), picture.height());
        scaler.SetXRange(0, 1);
        scaler.SetYRange(0, 100);
        return picture.pixel(scaler.XToPixel(across), scaler.YToPixel(alt));
    }
    static QColor BoxColour(QWidget* box) { return box->palette().color(QPalette::Base); }
    void PressEnter(QLineEdit* box) { QTest::keyClick(box, Qt::Key_Return); }
    void Type(QLineEdit* box, const QString& text) {
        // Selecting first makes the typed keys replace the old text instead of adding to it.
        box->selectAll();
        QTest::keyClicks(box, text);
    }

    PlorixFile data_;
    TempConfig config_;
    VXTOption settings_;
    std::unique_ptr<TfrmAltView> form_;
    RecordingMessageSink errors_;
};

TEST_F(AltViewForm, FormAndComponentsCarryTheirNames) {
    EXPECT_EQ(form_->objectName(), "frmAltView");
    EXPECT_EQ(form_->windowTitle(), "Altitude");
    for (const char* name : {"imgAltView", "lbYUnit", "ToolBar1", "cbSelTrack", "cbSelSegment",
                             "udSelSegment", "cbXTime", "stLeft", "stRight", "edtTop", "edtBottom"})
        EXPECT_NE(form_->findChild<QWidget*>(name), nullptr) << name;
    EXPECT_EQ(form_->lbYUnit->text(), "[m]");
    EXPECT_EQ(form_->cbSelSegment->text(), "0");
    EXPECT_TRUE(form_->cbSelSegment->isReadOnly());
    EXPECT_EQ(BoxColour(form_->edtTop), kAqua);
    EXPECT_EQ(form_->stLeft->palette().color(QPalette::Window), kAqua);
}

TEST_F(AltViewForm, TimeBoxCaptionAndHintsFollowTheLanguage) {
    EXPECT_EQ(form_->cbXTime->text(), "Time Base");
    EXPECT_EQ(form_->cbSelTrack->toolTip(), "Choose Track");
    EXPECT_EQ(form_->udSelSegment->toolTip(), "Choose Leg");
    EXPECT_EQ(form_->edtTop->toolTip(), "Change the value and press Enter");
    qputenv("PLORIX_LANGUAGE", "ja");
    // A second form is needed because the captions are set at construction; form_ was built in
    // English.
    TfrmAltView japanese(settings_);
    EXPECT_EQ(japanese.cbXTime->text(), "横軸時間");
    EXPECT_EQ(japanese.cbSelTrack->toolTip(), "トラックの選択");
    EXPECT_EQ(japanese.udSelSegment->toolTip(), "レグの選択");
    EXPECT_EQ(japanese.edtTop->toolTip(), "値を変更してEnter");
}

TEST_F(AltViewForm, LoadTracksListsAllTracksAndTheNames) {
    form_->LoadTracks(&data_);
    // Entry 0 stands for all tracks, so track n is entry n + 1.
    ASSERT_EQ(form_->cbSelTrack->count(), 3);
    EXPECT_EQ(form_->cbSelTrack->itemText(0), "All Tracks");
    EXPECT_EQ(form_->cbSelTrack->itemText(1), "TWO LEGS");
    EXPECT_EQ(form_->cbSelTrack->itemText(2), "トラック");
    EXPECT_EQ(form_->cbSelTrack->currentIndex(), 0);
    // With all tracks chosen, the leg box can hold only 0, meaning all legs.
    EXPECT_EQ(form_->udSelSegment->maximum(), 0);
    // Loading nothing keeps the list that is already there.
    form_->LoadTracks(nullptr);
    EXPECT_EQ(form_->cbSelTrack->count(), 3);
}

TEST_F(AltViewForm, RangesFillTheEdgesAndBothLabelsInKilometres) {
    // 12345.6 m becomes 12.346 km, rounded to three decimals, and 0 is padded on the left to the
    // same six characters.
    form_->SetRanges(0, 12345.6, -35.5, 1200);
    EXPECT_EQ(form_->edtTop->text(), "1200");
    EXPECT_EQ(form_->edtBottom->text(), "-35.5");
    EXPECT_EQ(form_->stLeft->text(), " 0.000[km]");
    EXPECT_EQ(form_->stRight->text(), "12.346[km]");
}

TEST_F(AltViewForm, ShowDrawsEveryLegAndLaysOutTheEdges) {
    Open();
    const QImage& picture = form_->Picture();
    EXPECT_EQ(picture.size(), form_->imgAltView->size());
    // A quarter of 2000 m is 500 m, which both legs of track 0 reach. At three quarters, 1500 m,
    // only track 1 is left.
    EXPECT_EQ(At(0.25, 50), kRed);   // track 0 leg 1: colour 0
    EXPECT_EQ(At(0.25, 25), kBlue);  // track 0 leg 2: colour 1
    EXPECT_EQ(At(0.75, 75), kBlue);  // track 1 leg 1: colour 1
    EXPECT_EQ(form_->stRight->text(), " 2.000[km]");
    // In Qt, right() is x + width - 1, so this means flush with the form's edge; the + 1 on
    // bottom() below likewise means no gap between chart and label.
    EXPECT_EQ(form_->stRight->geometry().right(), form_->width() - 1);
    EXPECT_EQ(form_->stLeft->x(), form_->edtBottom->width());
    EXPECT_EQ(form_->imgAltView->geometry().bottom() + 1, form_->stLeft->y());
    EXPECT_EQ(form_->imgAltView->x(), form_->edtTop->width());
    EXPECT_EQ(form_->edtTop->y(), form_->ToolBar1->height());
}

TEST_F(AltViewForm, ChoosingATrackAndALeg) {
    Open();
    form_->cbSelTrack->setCurrentIndex(1);
    EXPECT_EQ(form_->udSelSegment->maximum(), 2);
    EXPECT_EQ(At(0.75, 75), qRgb(0, 0, 0));  // the other track is gone
    // One step up takes the leg from 0 (all) to 1. Leg 1 then spans the full width, and the 25 m
    // line of leg 2 must be gone.
    QTest::keyClick(form_->udSelSegment, Qt::Key_Up);
    EXPECT_EQ(form_->cbSelSegment->text(), "1");
    EXPECT_EQ(At(0.5, 50), kRed);
    EXPECT_EQ(At(0.5, 25), qRgb(0, 0, 0));
    // Going back to all tracks must also reset the leg to 0; otherwise leg 2 would stay hidden.
    form_->cbSelTrack->setCurrentIndex(0);
    EXPECT_EQ(form_->udSelSegment->maximum(), 0);
    EXPECT_EQ(form_->cbSelSegment->text(), "0");
    EXPECT_EQ(At(0.25, 25), kBlue);
}

TEST_F(AltViewForm, TypingTurnsTheBoxLimeUntilEnterAppliesIt) {
    Open();
    const QImage before = form_->Picture();
    Type(form_->edtTop, "200");
    EXPECT_EQ(BoxColour(form_->edtTop), kLime);
    // Typing alone must not redraw; only Enter applies the value.
    EXPECT_EQ(form_->Picture(), before);
    PressEnter(form_->edtTop);
    EXPECT_EQ(BoxColour(form_->edtTop), kAqua);
    EXPECT_NE(form_->Picture(), before);
    // 50 m now lies a quarter up the chart.
    EXPECT_EQ(At(0.25, 25), kRed);
    EXPECT_TRUE(errors_.messages().empty());
}

TEST_F(AltViewForm, TextThatIsNoNumberIsReportedAndChangesNothing) {
    Open();
    const QImage before = form_->Picture();
    Type(form_->edtBottom, "low");
    PressEnter(form_->edtBottom);
    ASSERT_EQ(errors_.messages().size(), 1u);
    // The message has to quote the rejected text.
    EXPECT_TRUE(errors_.messages()[0].text.contains("low"));
    EXPECT_EQ(BoxColour(form_->edtBottom), kAqua);
    EXPECT_EQ(form_->Picture(), before);
    // The old edges still hold: a new top alone applies against the old bottom.
    Type(form_->edtBottom, "0");
    // Enter is pressed in the top box only. The 0 typed into the bottom box equals the edge
    // already in force, so the range becomes 0 to 200 either way and 50 m lies at a quarter of the
    // height.
    Type(form_->edtTop, "200");
    PressEnter(form_->edtTop);
    EXPECT_EQ(At(0.25, 25), kRed);
}

TEST_F(AltViewForm, BottomNotBelowTopLeavesThePicture) {
    Open();
    const QImage before = form_->Picture();
    // First an empty range, 100 to 100, then a reversed one, 150 to 100. Both are numbers, so no
    // message is expected, only an unchanged picture.
    Type(form_->edtBottom, "100");
    PressEnter(form_->edtBottom);
    EXPECT_EQ(form_->Picture(), before);
    Type(form_->edtBottom, "150");
    PressEnter(form_->edtBottom);
    EXPECT_EQ(form_->Picture(), before);
    EXPECT_TRUE(errors_.messages().empty());
}

TEST_F(AltViewForm, TimeAxisShowsLocalTime) {
    // The bias is UTC minus local time in seconds, hence negative to the east: the first point,
    // midnight UTC, shows as 09:00, and the last, three hours later, as 12:00.
    data_.timeZone = -9 * 3600;  // 9 hours east
    Open();
    QTest::mouseClick(form_->cbXTime, Qt::LeftButton);
    // Stops here if the click did not reach the box, since the checks below need the time axis.
    ASSERT_TRUE(form_->cbXTime->isChecked());
    EXPECT_EQ(form_->stLeft->text(), "09:00:00 2024/07/01");
    EXPECT_EQ(form_->stRight->text(), "12:00:00 2024/07/01");
    EXPECT_EQ(form_->stRight->geometry().right(), form_->width() - 1);
    // Leg 1 takes the first of the three hours, leg 2 the last.
    EXPECT_EQ(At(0.2, 50), kRed);
    EXPECT_EQ(At(0.8, 25), kBlue);
    // Half of three hours is 1.5 h, between the end of leg 1 at 1 h and the start of leg 2 at 2 h;
    // black shows that the legs are not joined.
    EXPECT_EQ(At(0.5, 25), qRgb(0, 0, 0));
    QTest::mouseClick(form_->cbXTime, Qt::LeftButton);
    EXPECT_EQ(form_->stRight->text(), " 2.000[km]");
}

TEST_F(AltViewForm, TimeAxisAfter2038) {
    data_.timeZone = 0;
    AddSampleTrack(data_, "FUTURE", {{0, 60, 1, k2040}, {100, 60, 1, k2040 + 7200}});
    Open();
    // The new track is index 2, so entry 3. Choosing it alone keeps the 2024 times of the first
    // track out of the range, while its colour still follows its index in the file.
    form_->cbSelTrack->setCurrentIndex(3);
    QTest::mouseClick(form_->cbXTime, Qt::LeftButton);
    EXPECT_EQ(form_->stLeft->text(), "00:00:00 2040/01/01");
    EXPECT_EQ(form_->stRight->text(), "02:00:00 2040/01/01");
    EXPECT_EQ(At(0.5, 60), qRgb(255, 0, 255));  // track 2 leg 1: colour 2
}

TEST_F(AltViewForm, ResizeRedrawsAtTheNewSize) {
    Open();
    // No events are processed between this call and the checks, so the layout and the new picture
    // must be finished when resize returns.
    form_->resize(800, 500);
    EXPECT_EQ(form_->Picture().size(), form_->imgAltView->size());
    EXPECT_EQ(form_->imgAltView->width(), 800 - form_->edtTop->width());
    EXPECT_EQ(At(0.25, 50), kRed);
}

TEST_F(AltViewForm, BothLanguagesShowWholeCaptions) {
    for (const char* language : {"en", "ja"}) {
        qputenv("PLORIX_LANGUAGE", language);
        // Built anew for each language, after the variable is set, because an existing form keeps
        // its captions.
        TfrmAltView form(settings_);
        form.LoadTracks(&data_);
        form.SetRanges(0, 12345.6, -35.5, 1200);
        form.show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&form));
        SaveScreenshot(&form, QStringLiteral("frmAltView-%1").arg(language));
        // Comparing the faults as text against an empty one puts them into the failure message,
        // together with the language.
        EXPECT_EQ(FaultText(CaptionFaults(&form)), "") << language;
    }
}

}  // namespace
