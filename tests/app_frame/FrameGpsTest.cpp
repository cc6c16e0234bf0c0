// The frame's receiver commands against the simulated receiver: GPS ID, downloads and uploads on
// their threads with the model question on the UI thread, one transfer at a time, Cancel, and
// live positions shown in the selected datum.
#include <sys/file.h>

#include <QLabel>
#include <QRadioButton>
#include <cmath>

#include "CommonLib/PlorixFile.h"
#include "FrameFixture.h"
#include "SimReceiver.h"
#include "app/mapwindow/MDIChild.h"
#include "app/transfer/ModelID.h"
#include "app/ui/ErrorMessage.h"
#include "tests/support/SimSpeed.h"

using namespace frametest;

namespace {

// NmeaPty turns the number into a variable name: port 6 is found through ZELNIK_COM6. The variable
// stays set when the object goes.
constexpr int kGpsPort = 6;
constexpr int kNmeaPort = 7;

// What one transferCompleted signal brought, with the window's busy flag as it was at that moment.
struct Completion {
    TMDIChild* window = nullptr;
    bool upload = false;
    TransferResult result;
    // Starts as true, the value the download test would reject.
    bool busyWhenDone = true;
};

class FrameGpsTest : public FrameTest {
  protected:
    // Call it after MakeFrame, since it connects to the current frame, and once per frame, or each
    // transfer would be recorded twice. The flag is read inside the slot because reading it later
    // could not show whether the window had finished before the signal. A window that has gone
    // arrives as null and counts as not busy.
    void Watch() {
        QObject::connect(frame.get(), &TfrmMain::transferCompleted, frame.get(),
                         [this](TMDIChild* w, bool upload, const TransferResult& r) {
                             completions.push_back({w, upload, r, w ? w->FBusy : false});
                         });
    }
    // n is the total since the test began, not the number still to come: after a first transfer,
    // wait for 2. The event loop runs meanwhile, so signals from the transfer's thread can be
    // delivered. The limit is twice WaitFor's usual one.
    bool WaitForCompletions(size_t n) {
        return WaitFor([&] { return completions.size() >= n; }, 20000);
    }
    std::vector<Completion> completions;
};

double MetresBetween(double lat1, double lon1, double lat2, double lon2) {
    const double k = 6371000.0 * M_PI / 180.0;
    const double dy = (lat2 - lat1) * k;
    const double dx = (lon2 - lon1) * k * std::cos(lat1 * M_PI / 180.0);
    return std::hypot(dx, dy);
}

}  // namespace

TEST_F(FrameGpsTest, GpsIdShowsTheReceiverAndKeepsItsModel) {
    sim::Model model = sim::ETrex();
    // The version is sent in hundredths: 250 is shown as "2.5", without the trailing zero.
    model.product.softwareVersion = 250;
    model.product.description = "eTrex Software Version 2.50";
    SimReceiver receiver(model, kGpsPort);
    MakeFrame();
    pOption->SetCommPort(kGpsPort);
    QStringList shown;
    // The answer has to be in place before the command is triggered, because the trigger returns
    // only once the dialog has closed.
    AnswerNextModal([&](QWidget* modal) {
        auto* dialog = qobject_cast<TfrmModelID*>(modal);
        // Leaves only the lambda; the test itself goes on after it.
        ASSERT_NE(dialog, nullptr);
        shown = {dialog->stModelID->text(), dialog->stVersion->text(),
                 dialog->stDescription->text()};
        // Closes the dialog. The texts are copied before this, while it is still open.
        PressKey(Qt::Key_Return)(modal);
    });
    frame->mnuGPSID->trigger();
    EXPECT_EQ(shown, QStringList({"130", "2.5", "eTrex Software Version 2.50"}));
    EXPECT_EQ(pOption->GPSModelID, 130);
    EXPECT_TRUE(sink->messages().empty());
}

TEST_F(FrameGpsTest, GpsIdWithoutAnswerOrWithThePortTakenShowsTheError) {
    MakeFrame();
    struct Case {
        const char* what;
        int code;
    };
    NmeaPty silent(kGpsPort);  // a line with nobody at the other end
    pOption->SetCommPort(kGpsPort);
    frame->mnuGPSID->trigger();
    // The error is already recorded when trigger returns, so nothing has to be waited for.
    ASSERT_EQ(sink->messages().size(), 1u);
    EXPECT_EQ(sink->messages()[0].errorCode, ERR_NO_RESPONSE);
    // 119 is the model in the settings before any receiver has answered.
    EXPECT_EQ(pOption->GPSModelID, 119);  // unchanged
    EXPECT_EQ(PendingModalAnswers(), 0);

    // Another program holds the port.
    const int held = ::open(silent.path().c_str(), O_RDWR | O_NOCTTY);
    ASSERT_GE(held, 0);
    // A flock belongs to the opened handle and not to the process, so this one stands in the way
    // of the control's own handle although both are in the same program. LOCK_NB makes a lock that
    // is already taken fail here instead of hanging the test.
    ASSERT_EQ(::flock(held, LOCK_EX | LOCK_NB), 0);
    // Makes the count of one below speak for the second attempt alone.
    sink->clear();
    frame->mnuGPSID->trigger();
    ASSERT_EQ(sink->messages().size(), 1u);
    EXPECT_EQ(sink->messages()[0].errorCode, ERR_CANT_OPEN_PORT);
    ::close(held);
}

TEST_F(FrameGpsTest, DownloadPassesEachKindsAnswerToTheWindowOnTheUiThread) {
    SimReceiver receiver(sim::ETrex(), kGpsPort);
    receiver.Fill(30);
    MakeFrame();
    Watch();
    TMDIChild* window = frame->MapWindows()[0];
    window->FBusy = true;  // as the window's download command leaves it
    // The three flags stand for tracks, waypoints and routes, in that order; the false is why the
    // routes must not have run.
    ASSERT_TRUE(frame->StartDownload(kGpsPort, window, true, true, false));
    ASSERT_TRUE(WaitForCompletions(1));
    const Completion& c = completions[0];
    EXPECT_EQ(c.window, window);
    EXPECT_FALSE(c.upload);
    EXPECT_FALSE(c.busyWhenDone);  // the window's completion ran first
    EXPECT_TRUE(c.result.success);
    EXPECT_TRUE(c.result.tracks.ran);
    EXPECT_EQ(c.result.tracks.answer, 1);
    EXPECT_TRUE(c.result.waypoints.ran);
    EXPECT_EQ(c.result.waypoints.answer, 1);
    EXPECT_FALSE(c.result.routes.ran);
    EXPECT_FALSE(c.result.aborted);
    // The window's completion took them, and left the control's stores empty.
    EXPECT_EQ(window->FData->GetTrackDataCount(0), 30);
    EXPECT_EQ(window->FData->waypointCount, 30);
    // The 30 points are now in the window's data alone, so a later transfer does not start with
    // them still in the control.
    EXPECT_EQ(frame->Zelnik1.GetTrackCount(), 0);
    // The download identifies the receiver itself, so the model is stored without the GPS ID
    // command.
    EXPECT_EQ(pOption->GPSModelID, 130);
    EXPECT_FALSE(frame->TransferRunning());
}

TEST_F(FrameGpsTest, SpeedChangesReachTheUiThread) {
    SimReceiver receiver(sim::ETrex(), kGpsPort);
    // Lets the simulated receiver take part in changes of speed.
    receiver.sim.AddFeature(std::make_shared<sim::SimSpeed>());
    receiver.Fill(50);
    MakeFrame();
    Watch();
    std::vector<int> speeds;
    QObject::connect(frame.get(), &TfrmMain::transferSpeedChanged, frame.get(),
                     [&](int speed) { speeds.push_back(speed); });
    // Raises the limit above the 9600 baud that the line must be back at when the transfer ends.
    frame->Zelnik1.SetLimitSpeed(38400);
    ASSERT_TRUE(frame->StartDownload(kGpsPort, frame->MapWindows()[0], true, false, false));
    ASSERT_TRUE(WaitForCompletions(1));
    // Delivers speed signals that may still be queued after the completion.
    QApplication::processEvents();
    EXPECT_EQ(completions[0].result.tracks.answer, 1);
    // Up and back down; a label shows the newest, so an early one may have been passed over.
    ASSERT_FALSE(speeds.empty());
    EXPECT_EQ(speeds.back(), 9600);
}

TEST_F(FrameGpsTest, UploadAnswersArePassedToo) {
    SimReceiver receiver(sim::ETrex(), kGpsPort);
    MakeFrame();
    Watch();
    // Goes straight into the control's store, which is what StartUpload sends from; the window's
    // own data plays no part.
    ASSERT_TRUE(frame->Zelnik1.AddWaypoint(u"HOME", u"", 35.6, 139.7, 10, 18, 0, 0));
    TMDIChild* window = frame->MapWindows()[0];
    ASSERT_TRUE(frame->StartUpload(kGpsPort, window, false, true, true));
    ASSERT_TRUE(WaitForCompletions(1));
    EXPECT_TRUE(completions[0].upload);
    EXPECT_TRUE(completions[0].result.success);
    EXPECT_EQ(completions[0].result.waypoints.answer, 1);
    // No route was added, yet the step ran: ran tells that a kind was attempted, not that there
    // was anything to send.
    EXPECT_TRUE(completions[0].result.routes.ran);
    EXPECT_FALSE(completions[0].result.tracks.ran);
    // Looks at the receiver's end, so the upload is proved by what arrived and not only by the
    // answer.
    ASSERT_EQ(receiver.waypoints->Get().size(), 1u);
    EXPECT_EQ(receiver.waypoints->Get()[0].ident, "HOME");
}

// With an unknown product number and no protocol list the control cannot settle the model itself,
// so the user is asked in the middle of the download.
TEST_F(FrameGpsTest, UnknownModelIsChosenOnTheUiThread) {
    sim::Model model = sim::Gps76();
    model.product.productId = 9999;           // no model of the control's table
    model.product.sendProtocolArray = false;  // and no capabilities to go by
    SimReceiver receiver(model, kGpsPort);
    receiver.Fill(5);
    MakeFrame();
    Watch();
    QString asked;
    bool onUiThread = false;
    AnswerNextModal([&](QWidget* modal) {
        asked = modal->objectName();
        // The transfer runs on its own thread, but widgets may be used only on the application's
        // thread, so the question has to be handed over to it.
        onUiThread = QThread::currentThread() == qApp->thread();
        auto* gps76 = modal->findChild<QRadioButton*>("rbGPS76");
        // Clicks near the left edge, on the round mark. The middle of a wide button can lie beyond
        // its text, where a click does not count.
        QTest::mouseClick(gps76, Qt::LeftButton, {}, QPoint(8, gps76->height() / 2));
        ClickButton("btnOK")(modal);
    });
    ASSERT_TRUE(frame->StartDownload(kGpsPort, frame->MapWindows()[0], true, false, false));
    ASSERT_TRUE(WaitForCompletions(1));
    EXPECT_EQ(asked, "frmSelPID");
    EXPECT_TRUE(onUiThread);
    // The number of the chosen model replaces the 9999 that the receiver gave.
    EXPECT_EQ(pOption->GPSModelID, 173);
    EXPECT_TRUE(completions[0].result.success);
    EXPECT_EQ(completions[0].result.tracks.answer, 1);
    EXPECT_EQ(frame->MapWindows()[0]->FData->GetTrackDataCount(0), 5);
}

TEST_F(FrameGpsTest, CancelInTheModelDialogFailsAndTakesNothing) {
    sim::Model model = sim::Gps76();
    model.product.productId = 9999;
    model.product.sendProtocolArray = false;
    SimReceiver receiver(model, kGpsPort);
    receiver.Fill(5);
    MakeFrame();
    Watch();
    // The same undecidable model as in the test before, but the question is refused.
    AnswerNextModal(ClickButton("btnCancel"));
    ASSERT_TRUE(frame->StartDownload(kGpsPort, frame->MapWindows()[0], true, true, true));
    ASSERT_TRUE(WaitForCompletions(1));
    const TransferResult& r = completions[0].result;
    EXPECT_FALSE(r.success);
    // All three kinds were asked for, so none having run shows that the refusal came before any
    // data.
    EXPECT_FALSE(r.tracks.ran || r.waypoints.ran || r.routes.ran);
    EXPECT_EQ(frame->Zelnik1.GetTrackCount(), 0);
    EXPECT_EQ(pOption->GPSModelID, 9999);  // what the receiver said it is
}

TEST_F(FrameGpsTest, NoReceiverCompletesWithFailure) {
    NmeaPty silent(kGpsPort);
    MakeFrame();
    Watch();
    // True means only that the transfer was started. That nobody answers is learnt from the
    // completion.
    ASSERT_TRUE(frame->StartDownload(kGpsPort, frame->MapWindows()[0], true, true, true));
    ASSERT_TRUE(WaitForCompletions(1));
    EXPECT_FALSE(completions[0].result.success);
    EXPECT_FALSE(completions[0].result.tracks.ran);
    EXPECT_EQ(pOption->GPSModelID, 119);
}

TEST_F(FrameGpsTest, OneTransferAtATimeForEveryWindow) {
    SimReceiver receiver(sim::ETrex(), kGpsPort);
    receiver.Fill(40);
    // Without pacing the download could be over before the refusals below are checked.
    receiver.sim.SetPacing(true);  // 9600 baud: the download takes a while
    MakeFrame();
    Watch();
    frame->FileNew1Execute();
    // Puts bare actions in place of each window's own, so the states checked below are those the
    // frame sets through these pointers.
    for (TMDIChild* w : frame->MapWindows()) {
        w->mnuGPSDownload = new QAction(w);
        w->mnuGPSUpload = new QAction(w);
    }
    // A copy of the list, so the window made later in the test does not appear in it.
    const auto windows = frame->MapWindows();
    ASSERT_TRUE(frame->StartDownload(kGpsPort, windows[0], true, false, false));
    EXPECT_TRUE(frame->TransferRunning());
    // The refusal holds for the other window and for the other direction too, because there is one
    // link for all of them.
    EXPECT_FALSE(frame->StartDownload(kGpsPort, windows[1], true, false, false));
    EXPECT_FALSE(frame->StartUpload(kGpsPort, windows[1], true, false, false));
    for (TMDIChild* w : windows) {
        EXPECT_FALSE(w->mnuGPSDownload->isEnabled());
        EXPECT_FALSE(w->mnuGPSUpload->isEnabled());
    }
    EXPECT_FALSE(frame->mnuGPSID->isEnabled());
    EXPECT_FALSE(frame->tbDownload->isEnabled());
    EXPECT_FALSE(frame->tbUpload->isEnabled());
    // Called directly because triggering a disabled action does nothing; this way the handler's
    // own refusal is tested.
    frame->mnuGPSIDClick();  // refused: no identification on the busy link
    EXPECT_EQ(PendingModalAnswers(), 0);
    EXPECT_TRUE(sink->messages().empty());
    // A window made meanwhile follows too.
    TMDIChild* late = frame->CreateMapWindow("NONAME3");
    (void)late;
    // Making a window must not switch the commands back on while the transfer still runs.
    EXPECT_FALSE(frame->mnuGPSID->isEnabled());

    ASSERT_TRUE(WaitForCompletions(1));
    for (TMDIChild* w : windows) EXPECT_TRUE(w->mnuGPSDownload->isEnabled());
    EXPECT_TRUE(frame->mnuGPSID->isEnabled());
    EXPECT_TRUE(frame->tbDownload->isEnabled());
    // The end of the first transfer frees the link for the window that was refused before, this
    // time for waypoints.
    EXPECT_TRUE(frame->StartDownload(kGpsPort, windows[1], false, true, false));
    ASSERT_TRUE(WaitForCompletions(2));
    EXPECT_EQ(completions[1].window, windows[1]);
}

TEST_F(FrameGpsTest, CancelDuringTheTracksSkipsTheRest) {
    SimReceiver receiver(sim::ETrex(), kGpsPort);
    // Enough points on a paced line that the tracks are still under way when the first progress
    // report arrives.
    receiver.Fill(400);
    receiver.sim.SetPacing(true);
    MakeFrame();
    Watch();
    std::vector<std::pair<int, int>> progress;
    QObject::connect(frame.get(), &TfrmMain::transferProgress, frame.get(),
                     [&](int n, int total) { progress.emplace_back(n, total); });
    ASSERT_TRUE(frame->StartDownload(kGpsPort, frame->MapWindows()[0], true, true, true));
    // Waits for the first report, so that the break falls within the tracks and not during
    // identification.
    ASSERT_TRUE(WaitFor([&] { return !progress.empty(); }));
    frame->AbortTransfer();
    ASSERT_TRUE(WaitForCompletions(1));
    const TransferResult& r = completions[0].result;
    EXPECT_TRUE(r.success);  // identified; the user broke off
    EXPECT_TRUE(r.aborted);
    EXPECT_TRUE(r.tracks.ran);
    EXPECT_FALSE(r.waypoints.ran);
    EXPECT_FALSE(r.routes.ran);
    // The first report already carries the size of the whole transfer, not just the part received
    // so far.
    EXPECT_GT(progress.front().second, 100);
}

TEST_F(FrameGpsTest, ClosedTargetWindowStillEndsTheTransfer) {
    SimReceiver receiver(sim::ETrex(), kGpsPort);
    receiver.Fill(30);
    receiver.sim.SetPacing(true);
    MakeFrame();
    Watch();
    frame->FileNew1Execute();
    // The second window, made by the command above; the first one stays open.
    TMDIChild* target = frame->MapWindows()[1];
    ASSERT_TRUE(frame->StartDownload(kGpsPort, target, true, false, false));
    // Deletes the MDI frame around the window, and Qt deletes the window with it as its child.
    delete target->parentWidget();  // the window goes while its download runs
    ASSERT_TRUE(WaitForCompletions(1));
    // The completion must carry null here, since the old pointer would lead to a deleted window.
    EXPECT_EQ(completions[0].window, nullptr);
    EXPECT_FALSE(frame->TransferRunning());
}

TEST_F(FrameGpsTest, LivePositionsAreValidFixesInTheSelectedDatum) {
    NmeaPty pty(kNmeaPort);
    MakeFrame();  // datum Tokyo, as set up by default
    pOption->SetCommPort(kNmeaPort);
    std::vector<std::array<double, 3>> shown;
    QObject::connect(frame.get(), &TfrmMain::positionShown, frame.get(),
                     [&](double lat, double lon, double, int) {
                         // Only latitude and longitude are filled in; the third element stays 0.
                         shown.push_back({lat, lon});
                     });
    ASSERT_TRUE(frame->SetNMEAReceiving(true));
    EXPECT_TRUE(frame->NMEAReceiving());
    // Live positions are read at 4800 baud. The speed must be back at 9600 after they are switched
    // off, as checked below, because the transfers start from it.
    EXPECT_EQ(frame->Zelnik1.GetBaudRate(), 4800);
    // The receiver drops the first RMC; an invalid one is never shown.
    const double lat = 35.681236, lon = 139.767125;  // Tokyo station, WGS 84
    int second = 0;
    // The condition does the sending: each pass writes a new pair until something is shown, so the
    // dropped first sentence costs one pass at most. The invalid fix lies at 10 degrees north and
    // east, thousands of kilometres away, and would break the distance check below if it were ever
    // shown.
    ASSERT_TRUE(WaitFor([&] {
        pty.Write(Rmc(10.0, 10.0, 'V', second++));
        pty.Write(Rmc(lat, lon, 'A', second++));
        return !shown.empty();
    }));
    for (const auto& p : shown) {
        // About 460 m from the WGS 84 position: south-east of it on the Tokyo datum's map.
        const double d = MetresBetween(lat, lon, p[0], p[1]);
        // The range tells one datum shift from none, which would give about 0 m, and from two,
        // which would give about 920 m.
        EXPECT_GT(d, 400.0);
        EXPECT_LT(d, 520.0);
        // A shift in the wrong direction would have the same length, so the direction is checked
        // as well.
        EXPECT_LT(p[0], lat);
        EXPECT_GT(p[1], lon);
    }
    ASSERT_TRUE(frame->SetNMEAReceiving(false));
    EXPECT_FALSE(frame->NMEAReceiving());
    EXPECT_EQ(frame->Zelnik1.GetBaudRate(), 9600);

    // On WGS 84 the position stays as the receiver sent it.
    frame->Zelnik1.SelectDatumByName(u"WGS 84");
    // Drops the Tokyo positions, so that shown[0] below is the first one on the new datum.
    shown.clear();
    ASSERT_TRUE(frame->SetNMEAReceiving(true));
    ASSERT_TRUE(WaitFor([&] {
        pty.Write(Rmc(lat, lon, 'A', second++));
        return !shown.empty();
    }));
    // Rmc writes minutes to four decimals, a step of about 0.19 m, so rounding stays well within
    // the metre allowed.
    EXPECT_LT(MetresBetween(lat, lon, shown[0][0], shown[0][1]), 1.0);
}

// NMEA Position on a port that does not open says so as a transfer does, and stays off: the
// item unchecked in every window, the transfers enabled. Once the port is free it starts.
TEST_F(FrameGpsTest, NmeaPositionThatCannotStartSaysSoAndStaysOff) {
    MakeFrame();
    // A second window, so that the checks below cover more than the one whose item is triggered.
    frame->FileNew1Execute();
    pOption->SetCommPort(kNmeaPort);
    // Everything a failed start must leave as it was; why tells in a failure which of the two
    // attempts it belongs to.
    auto expectOff = [&](const char* why) {
        EXPECT_FALSE(frame->NMEAReceiving()) << why;
        for (TMDIChild* w : frame->MapWindows()) {
            EXPECT_FALSE(w->mnuGPSNMEANavigation->isChecked()) << why;
            EXPECT_TRUE(w->mnuGPSNMEANavigation->isEnabled()) << why;
            EXPECT_TRUE(w->mnuGPSDownload->isEnabled()) << why;
            EXPECT_TRUE(w->mnuGPSUpload->isEnabled()) << why;
        }
        for (QAction* a : {frame->tbDownload, frame->tbUpload, frame->mnuGPSID})
            EXPECT_TRUE(a->isEnabled()) << why << ": " << a->objectName().toStdString();
        // A failed start must not leave the line at the 4800 baud used for live positions.
        EXPECT_EQ(frame->Zelnik1.GetBaudRate(), 9600) << why;
    };
    TMDIChild* window = frame->MapWindows()[0];

    setenv(("ZELNIK_COM" + std::to_string(kNmeaPort)).c_str(), "/nonexistent/tty", 1);
    // Triggering a checkable item checks it before the handler runs, so a start that fails has to
    // take the mark off again.
    window->mnuGPSNMEANavigation->trigger();
    ASSERT_EQ(sink->messages().size(), 1u);
    EXPECT_EQ(sink->messages()[0].errorCode, ERR_CANT_OPEN_PORT);
    expectOff("no such port");

    // Replaces the path set above with that of a real terminal, so the port now exists.
    NmeaPty pty(kNmeaPort);
    const int held = ::open(pty.path().c_str(), O_RDWR | O_NOCTTY);  // another program's
    ASSERT_GE(held, 0);
    ASSERT_EQ(::flock(held, LOCK_EX | LOCK_NB), 0);
    sink->clear();
    window->mnuGPSNMEANavigation->trigger();
    ASSERT_EQ(sink->messages().size(), 1u);
    EXPECT_EQ(sink->messages()[0].errorCode, ERR_CANT_OPEN_PORT);
    expectOff("the port held by another program");

    ::close(held);
    // Closing the handle gave up its lock, so the same command can now open the port.
    sink->clear();
    int positions = 0;
    QObject::connect(frame.get(), &TfrmMain::positionShown, frame.get(), [&] { ++positions; });
    window->mnuGPSNMEANavigation->trigger();
    EXPECT_TRUE(sink->messages().empty());
    // An ASSERT, since without a running receiver the wait below could only time out.
    ASSERT_TRUE(frame->NMEAReceiving());
    EXPECT_TRUE(window->mnuGPSNMEANavigation->isChecked());
    int second = 0;
    ASSERT_TRUE(WaitFor([&] {
        pty.Write(Rmc(35.68, 139.76, 'A', second++));
        return positions > 0;
    }));
    // Stops receiving while the terminal is still there: pty goes at the end of this body, before
    // TearDown destroys the frame.
    ASSERT_TRUE(frame->SetNMEAReceiving(false));
}
