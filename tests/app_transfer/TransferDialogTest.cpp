// The transfer dialog and the progress window on their own, with the real control behind them.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/file.h>
#include <unistd.h>

#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QSpinBox>
#include <QStyle>
#include <QStyleOptionSpinBox>
#include <QTest>
#include <cstdlib>
#include <ctime>
#include <limits>
#include <memory>

#include "CommonLib/PlorixFile.h"
#include "app/settings/VXTOption.h"
#include "app/transfer/TransferControl.h"
#include "app/transfer/TransferStatus.h"
#include "app/ui/ErrorMessage.h"
#include "formats/Utm.h"
#include "platform/TimeZone.h"
#include "tests/app_transfer/ControlFixture.h"
#include "tests/platform_com/TempConfig.h"
#include "tests/support/GarminSim.h"
#include "tests/support/SimModels.h"
#include "tests/support/form/DialogRunner.h"
#include "tests/support/form/RecordingMessageSink.h"
#include "tests/support/form/ScopedLanguage.h"
#include "tests/support/form/Screenshot.h"
#include "tests/support/form/WholeCaptions.h"

namespace {

// The dialog lists USB at index 0 and COM1 to COM8 after it, so 6 serves both as the port number
// and as the index expected in the port list.
constexpr int kPort = 6;

// Sets TZ for one test and the program-wide offset from it, as the frame does at start-up.
class ScopedZone {
  public:
    // The old value is copied into a string before TZ changes, because the pointer from getenv may
    // no longer hold it after setenv. Apply comes last, so that the program-wide offset already
    // follows the new zone when the constructor returns.
    explicit ScopedZone(const char* zone) {
        if (const char* old = std::getenv("TZ")) old_ = old;
        ::setenv("TZ", zone, 1);
        Apply();
    }
    // Apply runs again after TZ is put back. Without it the later tests would go on with the
    // offset of this test's zone.
    ~ScopedZone() {
        if (old_)
            ::setenv("TZ", old_->c_str(), 1);
        else
            ::unsetenv("TZ");
        Apply();
    }

  private:
    // tzset makes the C library take up the changed TZ, so it has to come before the bias is read.
    static void Apply() {
        tzset();
        PlorixFile::SetDefaultTimeZone(timezone_bias::StandardBiasSeconds());
    }
    // Empty means that TZ was not set at all, which differs from a TZ set to an empty text: the
    // destructor then removes the variable instead of setting it.
    std::optional<std::string> old_;
};

// UTM northing of one point on the ellipsoid selected now: tells which one is selected.
double Northing() {
    // The point is fixed at 35 N, 139 E, so two results differ only when the ellipsoid was changed
    // between the calls. Zone, band and easting are outputs the conversion asks for and are
    // dropped here.
    short zone = 0;
    char16_t band = 0;
    double northing = 0, easting = 0;
    LatLonToUTM(35.0, 139.0, zone, band, northing, easting);
    return northing;
}

// The dialog is built on references to the control and the options, so both must outlive it; as
// the last member it also goes first. The sink records messages in place of showing them, so an
// error does not stop a test with a second window.
class TransferDialogTest : public ::testing::Test {
  protected:
    // The order matters: the datum is selected before the dialog is built, because the datum list
    // is expected to stand on it before the first showing. The ellipsoid belongs to the whole
    // program and not to the control, so it is set separately from the selected datum's two
    // differences.
    void SetUp() override {
        options = std::make_unique<VXTOption>();
        options->CommPort = kPort;
        transfertest::AttachControl(host);
        host.SelectDatumByName(u"Tokyo");
        SetUTMEllipsoid(host.GetMapDatumDeltaA(), host.GetMapDatumDeltaF());
        dialog = std::make_unique<TfrmTransferControl>(host, *options);
    }
    // Answers left over by a failed test are dropped first, so that they do not act on a window of
    // the next test. The program-wide ellipsoid goes back to zero differences.
    void TearDown() override {
        ClearModalAnswers();
        dialog.reset();
        SetUTMEllipsoid(0, 0);
    }
    // Shows the dialog modally for `direction`; `answer` acts in it as a user.
    // `data`: the map window's data, which an upload copies into the control.
    int Run(bool download, ModalAnswer answer, const PlorixFile* data = nullptr) {
        // Direction and data are set first and the answer is queued before exec, since exec does
        // not return until the dialog closes. The result is the dialog's own result code.
        dialog->SetTransfer(nullptr, data, download);
        AnswerNextModal(std::move(answer));
        return dialog->exec();
    }
    // A receiver that answers on the dialog's port.
    std::unique_ptr<sim::GarminSimulator> Receiver() {
        // The caller owns the simulator and has to hold the pointer while the dialog uses the
        // port.
        auto receiver = std::make_unique<sim::GarminSimulator>();
        receiver->SetProduct(sim::ETrex().product);
        receiver->AttachAsComPort(kPort);
        return receiver;
    }

    TempConfig config;
    RecordingMessageSink sink;
    std::unique_ptr<VXTOption> options;
    TZelnik host;
    std::unique_ptr<TfrmTransferControl> dialog;
};

ModalAnswer Click(const char* name) {
    return ClickButton(name);
}

// The text counts hours west of UTC, so places east of it are negative: -5.5 times 3600 gives
// -19800. A leading number is used and the rest ignored, so " 3x" gives 10800. Text without a
// number gives 0, and a value too large for 32 bits stops at the nearest limit.
TEST(TimeZoneOffsetText, IsHoursWestOfUtcInSeconds) {
    struct Case {
        const char* text;
        int32_t seconds;
    } const cases[] = {
        {"-9", -32400},
        {"-5.5", -19800},
        {"abc", 0},
        {" 3x", 10800},
        {"", 0},
        {"0.0001", 0},  // 0.36 s toward zero
        {"-0.0001", 0},
        {"1e300", std::numeric_limits<int32_t>::max()},
        {"-1e300", std::numeric_limits<int32_t>::min()},
    };
    for (const Case& c : cases) EXPECT_EQ(TimeZoneOffsetSeconds(c.text), c.seconds) << c.text;
}

// India is 5 hours 30 minutes east of UTC. The edit shows -5.5, while the spin box holds whole
// hours and so stands at -5, the fraction cut toward zero.
TEST_F(TransferDialogTest, ShowsTheOffsetWithItsFractionAndStepsFromTheWholeHour) {
    ScopedZone zone("Asia/Kolkata");
    dialog->SetTransfer(nullptr, nullptr, true);
    dialog->show();
    EXPECT_EQ(dialog->edtTimeZoneOffset->text(), "-5.5");
    EXPECT_EQ(dialog->udTimeZoneOffset->value(), -5);
    EXPECT_EQ(dialog->TimeZoneOffset(), -19800);

    // The arrows of a spin box are drawn by the style and are not widgets of their own. The place
    // to click is therefore asked from the style, with both arrows marked as usable.
    QSpinBox* ud = dialog->udTimeZoneOffset;
    auto arrow = [ud](QStyle::SubControl which) {
        QStyleOptionSpinBox option;
        option.initFrom(ud);
        option.subControls = QStyle::SC_SpinBoxUp | QStyle::SC_SpinBoxDown;
        option.stepEnabled = QAbstractSpinBox::StepUpEnabled | QAbstractSpinBox::StepDownEnabled;
        return ud->style()->subControlRect(QStyle::CC_SpinBox, &option, which, ud).center();
    };
    // A step starts from the spin box's -5 and not from the -5.5 in the edit. Up gives -4, and
    // down from there gives -5: the half hour is gone, and the offset becomes -5 times 3600, or
    // -18000.
    QTest::mouseClick(ud, Qt::LeftButton, {}, arrow(QStyle::SC_SpinBoxUp));
    EXPECT_EQ(dialog->edtTimeZoneOffset->text(), "-4");
    QTest::mouseClick(ud, Qt::LeftButton, {}, arrow(QStyle::SC_SpinBoxDown));
    EXPECT_EQ(dialog->edtTimeZoneOffset->text(), "-5");
    EXPECT_EQ(dialog->TimeZoneOffset(), -18000);
    dialog->hide();
}

// SetUp built the dialog before this zone was set, and SetTransfer is not called, so the offset
// has to be read when the dialog is shown.
TEST_F(TransferDialogTest, ShowsWholeHoursWithoutAFraction) {
    ScopedZone zone("Asia/Tokyo");
    dialog->show();
    EXPECT_EQ(dialog->edtTimeZoneOffset->text(), "-9");
    EXPECT_EQ(dialog->udTimeZoneOffset->value(), -9);
    dialog->hide();
}

TEST_F(TransferDialogTest, CarriesTheNamesAndTextsOfBothLanguages) {
    struct Case {
        const char* language;
        const char* track;
        const char* datum;
        const char* offset;
    } const cases[] = {
        {"en", "Track", "Map Datum", "Time Zone Offset [hr]"},
        {"ja", "トラック", "測地系", "タイムゾーンオフセット[時]"},
    };
    // The language is set before the form is built, because the texts are checked before anything
    // is shown. The window title is the same in both languages until SetTransfer gives it a
    // direction.
    for (const Case& c : cases) {
        ScopedLanguage language(c.language);
        TfrmTransferControl form(host, *options);
        EXPECT_EQ(form.objectName(), "frmTransferControl");
        EXPECT_EQ(form.windowTitle(), "Data Transfer Control");
        EXPECT_EQ(form.cbTrack->text(), QString::fromUtf8(c.track));
        EXPECT_EQ(form.stMapDatum->text(), QString::fromUtf8(c.datum));
        EXPECT_EQ(form.stTimeZoneOffset->text(), QString::fromUtf8(c.offset));
        // The answers in these tests find the controls by object name, so a renamed control would
        // break them as well.
        for (const char* name : {"cbTrack", "cbWaypoint", "cbRoute", "cbMapDatum", "cbCommPort",
                                 "stMapDatum", "stCommPort", "stTimeZoneOffset",
                                 "edtTimeZoneOffset", "udTimeZoneOffset", "btnOK", "btnCancel"})
            EXPECT_NE(form.findChild<QWidget*>(name), nullptr) << name;
        form.SetTransfer(nullptr, nullptr, true);
        form.show();
        SaveScreenshot(&form, QStringLiteral("frmTransferControl-%1").arg(c.language));
        EXPECT_EQ(FaultText(CaptionFaults(&form)), "");
        form.hide();
    }
}

// The datum list holds 124 entries with Tokyo at index 116, the same number the control uses for
// it. The port list has nine entries, USB and eight COM ports; its index is checked after show,
// when the port in the options must be selected.
TEST_F(TransferDialogTest, ListsTheControlsDatumsAndPorts) {
    ASSERT_EQ(dialog->cbMapDatum->count(), 124);
    EXPECT_EQ(dialog->cbMapDatum->currentIndex(), 116);
    EXPECT_EQ(dialog->cbMapDatum->currentText(), "Tokyo");
    ASSERT_EQ(dialog->cbCommPort->count(), 9);
    EXPECT_EQ(dialog->cbCommPort->itemText(0), "USB");
    EXPECT_EQ(dialog->cbCommPort->itemText(8), "COM8");
    dialog->show();
    EXPECT_EQ(dialog->cbCommPort->currentIndex(), kPort);
    dialog->hide();
}

// Both directions are set on one dialog, so the upload has to switch off controls that the
// download left enabled. The label goes with the edit and the spin box.
TEST_F(TransferDialogTest, DirectionSetsTheCaptionAndTheOffsetControls) {
    dialog->SetTransfer(nullptr, nullptr, true);
    EXPECT_EQ(dialog->windowTitle(), "Download");
    EXPECT_TRUE(dialog->edtTimeZoneOffset->isEnabled());
    dialog->SetTransfer(nullptr, nullptr, false);
    EXPECT_EQ(dialog->windowTitle(), "Upload");
    for (QWidget* w : {static_cast<QWidget*>(dialog->stTimeZoneOffset),
                       static_cast<QWidget*>(dialog->edtTimeZoneOffset),
                       static_cast<QWidget*>(dialog->udTimeZoneOffset)})
        EXPECT_FALSE(w->isEnabled()) << w->objectName().toStdString();
}

// Return reaches Cancel and not OK, so a stray Enter does not start a transfer. The second run
// reuses the dialog that the first one closed.
TEST_F(TransferDialogTest, EnterPressesCancelAndEscCancels) {
    EXPECT_EQ(Run(true, PressKey(Qt::Key_Return)), TfrmTransferControl::kResultCancel);
    EXPECT_EQ(Run(true, PressKey(Qt::Key_Escape)), TfrmTransferControl::kResultCancel);
    EXPECT_TRUE(sink.messages().empty());  // nobody asked the receiver
}

TEST_F(TransferDialogTest, ADatumPickedAndCancelledChangesNothing) {
    const double before = Northing();
    // Changing the list alone must have no effect outside the dialog; the datum, the option and
    // the ellipsoid wait for OK.
    const int result = Run(true, [](QWidget* modal) {
        auto* list = modal->findChild<QComboBox*>("cbMapDatum");
        list->setCurrentIndex(list->findText("WGS 84"));
        QTest::mouseClick(modal->findChild<QPushButton*>("btnCancel"), Qt::LeftButton);
    });
    EXPECT_EQ(result, TfrmTransferControl::kResultCancel);
    EXPECT_EQ(host.GetSelectedDatumNumber(), 116);
    EXPECT_EQ(options->DatumName, "Tokyo");
    // Exact equality is right for these doubles: the same input on the same ellipsoid gives the
    // same result.
    EXPECT_EQ(Northing(), before);
    // The next showing shows the datum in use.
    dialog->show();
    EXPECT_EQ(dialog->cbMapDatum->currentText(), "Tokyo");
    dialog->hide();
}

TEST_F(TransferDialogTest, OkAppliesTheDatumEvenWhenNoReceiverAnswers) {
    ::setenv(("ZELNIK_COM" + std::to_string(kPort)).c_str(), "/nonexistent/tty", 1);
    // The port leads to a path that does not exist, so opening it fails after OK. The new datum is
    // expected to stay all the same, in the options, the control and the ellipsoid.
    const double before = Northing();
    const int result = Run(true, [](QWidget* modal) {
        auto* list = modal->findChild<QComboBox*>("cbMapDatum");
        list->setCurrentIndex(list->findText("WGS 84"));
        QTest::mouseClick(modal->findChild<QPushButton*>("btnOK"), Qt::LeftButton);
    });
    // OK was clicked, yet the result is Cancel, because the caller must not go on to a transfer
    // without a receiver.
    EXPECT_EQ(result, TfrmTransferControl::kResultCancel);
    ASSERT_EQ(sink.messages().size(), 1u);
    EXPECT_EQ(sink.messages()[0].errorCode, ERR_NO_RESPONSE);
    EXPECT_EQ(options->DatumName, "WGS 84");
    EXPECT_EQ(host.GetDatumName(), u"WGS 84");
    EXPECT_NE(Northing(), before);
    EXPECT_EQ(host.GetCommPort(), kPort);
}

TEST_F(TransferDialogTest, APortHeldByAnotherProgramSaysSo) {
    auto receiver = Receiver();
    // The test plays the other program and takes an exclusive lock on the receiver's terminal.
    // Such a lock belongs to the open file, so it also conflicts with a second open in the same
    // process. LOCK_NB makes the test fail at once instead of waiting if the lock is taken.
    const int held = ::open(receiver->SlavePath().c_str(), O_RDWR | O_NOCTTY | O_CLOEXEC);
    ASSERT_GE(held, 0);
    ASSERT_EQ(::flock(held, LOCK_EX | LOCK_NB), 0);

    EXPECT_EQ(Run(true, Click("btnOK")), TfrmTransferControl::kResultCancel);
    ::close(held);

    ASSERT_EQ(sink.messages().size(), 1u);
    // A receiver is attached here, so the error has to name the port that could not be opened and
    // not a missing response.
    EXPECT_EQ(sink.messages()[0].errorCode, ERR_CANT_OPEN_PORT);
}

TEST_F(TransferDialogTest, APortOutsideTheListKeepsTheControlsPort) {
    auto receiver = Receiver();
    // The control gets its port first, since that is the value to fall back on. Port 12 is past
    // the last index, 8, so the list shows no selection and ChosenPort takes 6 from the control.
    host.SetCommPort(kPort);
    options->CommPort = 12;  // as a damaged setting would hold it
    dialog->show();
    EXPECT_EQ(dialog->cbCommPort->currentIndex(), -1);
    dialog->hide();

    // The simulator listens on port 6 alone, so an OK result already shows that the fallback port
    // was used.
    EXPECT_EQ(Run(true, Click("btnOK")), TfrmTransferControl::kResultOK);
    EXPECT_EQ(dialog->ChosenPort(), kPort);
    EXPECT_EQ(host.GetCommPort(), kPort);
}

TEST_F(TransferDialogTest, UploadCopiesOnlyTheTickedKindsAfterTheReceiverAnswered) {
    auto receiver = Receiver();
    // Each kind holds something, so a count of 0 in the control can only mean that the kind was
    // not copied. With the track unticked, 1 track, 2 waypoints and 1 route must arrive as 0, 2
    // and 1.
    PlorixFile data;
    data.SetTrackCount(1);
    data.SetTrackDataCount(0, 1);
    data.SetWaypointCount(2);
    data.SetWaypoint(0, "A", "", 35, 139, 0, 0, 0, 18, 0);
    data.SetWaypoint(1, "B", "", 35, 139, 0, 0, 0, 18, 0);
    data.SetRouteCount(1);

    const int result = Run(
        false,
        [](QWidget* modal) {
            modal->findChild<QCheckBox*>("cbTrack")->setChecked(false);
            QTest::mouseClick(modal->findChild<QPushButton*>("btnOK"), Qt::LeftButton);
        },
        &data);

    EXPECT_EQ(result, TfrmTransferControl::kResultOK);
    EXPECT_TRUE(sink.messages().empty());
    EXPECT_EQ(host.GetTrackCount(), 0);
    EXPECT_EQ(host.GetWaypointCount(), 2);
    EXPECT_EQ(host.GetRouteCount(), 1);
    // The ticks stay for the next use.
    EXPECT_FALSE(dialog->cbTrack->isChecked());
}

TEST_F(TransferDialogTest, UploadCopiesNothingWhenTheReceiverDoesNotAnswer) {
    ::setenv(("ZELNIK_COM" + std::to_string(kPort)).c_str(), "/nonexistent/tty", 1);
    // One waypoint is enough to show a copy made too early: the control's count has to stay 0 when
    // the port cannot be opened.
    PlorixFile data;
    data.SetWaypointCount(1);

    EXPECT_EQ(Run(false, Click("btnOK"), &data), TfrmTransferControl::kResultCancel);
    EXPECT_EQ(host.GetWaypointCount(), 0);
}

// The map window is a child, so its own position counts from the frame. With the frame's contents
// at (100, 50), its centre is near (399, 279) on the screen; taking the child's position as a
// screen position would give (299, 229).
TEST_F(TransferDialogTest, CentresOnScreenOverTheMapWindow) {
    QWidget frame;
    frame.setGeometry(100, 50, 600, 500);
    auto* window = new QWidget(&frame);
    window->setGeometry(100, 80, 400, 300);
    frame.show();
    const QPoint centre = window->mapToGlobal(window->rect().center());

    dialog->CenterOverChild(window);
    TfrmTransferStatus status;
    status.CenterOverChild(window);

    for (QWidget* form : {static_cast<QWidget*>(dialog.get()), static_cast<QWidget*>(&status)}) {
        const QRect outer = form->frameGeometry();
        // One pixel of difference is allowed, because halving an odd or even size rounds the
        // centre differently.
        EXPECT_NEAR(outer.center().x(), centre.x(), 1) << form->objectName().toStdString();
        EXPECT_NEAR(outer.center().y(), centre.y(), 1) << form->objectName().toStdString();
    }
}

TEST(TransferStatusTest, CancelRaisesTheFlagAndAbortsTheTransfer) {
    TfrmTransferStatus status;
    int aborted = 0;
    status.AbortTransfer = [&] { ++aborted; };
    // The flag and the bar are given the leftovers of an earlier transfer. Showing the window must
    // clear both, or a new transfer would start as already cancelled and half done.
    status.FAbort = 1;
    status.ShowProgress(30, 60);
    status.show();
    EXPECT_EQ(status.FAbort, 0);
    EXPECT_EQ(status.ProgressBar1->value(), 0);

    QTest::mouseClick(status.btnCancel, Qt::LeftButton);
    EXPECT_EQ(status.FAbort, 1);
    EXPECT_EQ(aborted, 1);
    EXPECT_TRUE(status.isVisible());  // the completion closes it
}

TEST(TransferStatusTest, ShowsProgressAndSpeed) {
    ScopedLanguage language("ja");
    TfrmTransferStatus status;
    EXPECT_EQ(status.objectName(), "frmTransferStatus");
    EXPECT_EQ(status.windowTitle(), "Transfer Status");
    EXPECT_TRUE(status.windowFlags() & Qt::WindowStaysOnTopHint);
    EXPECT_EQ(status.lblSpeed->text(), "9600");
    EXPECT_EQ(status.btnCancel->text(), "Cancel");
    EXPECT_EQ(status.ProgressBar1->maximum(), 100);

    status.show();
    // Progress is set after show, because showing puts the bar back to 0.
    status.ShowProgress(20, 80);
    status.ShowSpeed(38400);
    EXPECT_EQ(status.ProgressBar1->maximum(), 80);
    EXPECT_EQ(status.ProgressBar1->value(), 20);
    EXPECT_EQ(status.lblSpeed->text(), "38400");
    // 500 of 80 is held at 80. The call with a total of 0 then leaves the bar as it was, so 80 is
    // expected again.
    status.ShowProgress(500, 80);  // more than announced stays inside the bar
    EXPECT_EQ(status.ProgressBar1->value(), 80);
    status.ShowProgress(5, 0);  // no total: nothing to show
    EXPECT_EQ(status.ProgressBar1->value(), 80);
    status.setWindowTitle("Downloading");
    SaveScreenshot(&status, "frmTransferStatus");
    EXPECT_EQ(FaultText(CaptionFaults(&status)), "");
}

}  // namespace
