// The map window's Download and Upload commands end to end: the main frame around the real
// control, the simulated receiver on a pseudo-terminal, the real dialogs answered as a user
// would, and the completions on the UI thread.
#include <QCheckBox>
#include <QComboBox>
#include <QElapsedTimer>
#include <QLabel>
#include <QLineEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QRadioButton>
#include <QTimer>
#include <QToolBar>
#include <cmath>
#include <optional>

#include "CommonLib/PlorixFile.h"
#include "app/mapview/Map.h"
#include "app/mapwindow/MDIChild.h"
#include "app/mapwindow/MapImageView.h"
#include "app/transfer/TransferControl.h"
#include "app/transfer/TransferStatus.h"
#include "app/ui/ColorRef.h"
#include "app/ui/ErrorMessage.h"
#include "tests/app_frame/FrameFixture.h"
#include "tests/app_frame/SimReceiver.h"
#include "tests/support/SimSpeed.h"
#include "tests/support/form/Screenshot.h"

using namespace frametest;

namespace {

// The simulated receiver and the live position source sit on different ports, so one test can hold
// both open and choose between them with SetCommPort.
constexpr int kPort = 5;
constexpr int kNmeaPort = 8;

// The transfer dialog's answer: the datum, the kinds and the offset text, then OK.
struct Choice {
    // A default Choice asks for all three kinds and leaves the offset alone, so Choose({}) amounts
    // to pressing OK with everything ticked.
    const char* datum = "WGS 84";
    bool tracks = true;
    bool waypoints = true;
    bool routes = true;
    const char* offset = nullptr;  // the shown one when null
};

// The returned answer holds its own copy of the choice, so a temporary may be passed. Nothing
// happens here yet: the answer runs later, when the dialog it was queued for is open.
ModalAnswer Choose(Choice choice) {
    return [choice](QWidget* modal) {
        auto* list = modal->findChild<QComboBox*>("cbMapDatum");
        ASSERT_NE(list, nullptr) << modal->objectName().toStdString();
        list->setCurrentIndex(list->findText(choice.datum));
        modal->findChild<QCheckBox*>("cbTrack")->setChecked(choice.tracks);
        modal->findChild<QCheckBox*>("cbWaypoint")->setChecked(choice.waypoints);
        modal->findChild<QCheckBox*>("cbRoute")->setChecked(choice.routes);
        if (choice.offset) {
            auto* edit = modal->findChild<QLineEdit*>("edtTimeZoneOffset");
            // Without the selection the typed keys would be added to the offset already shown
            // instead of replacing it.
            edit->selectAll();
            QTest::keyClicks(edit, choice.offset);
        }
        QTest::mouseClick(modal->findChild<QPushButton*>("btnOK"), Qt::LeftButton);
    };
}

// Builds a route whose points step by 0.1 degree. Route("ONE", 2) holds ONE-0 at 35.0, 139.0 and
// ONE-1 at 35.1, 139.1; an empty name gives the idents -0, -1 and so on.
sim::SimRoute Route(const std::string& name, int points) {
    sim::SimRoute route;
    route.name = name;
    for (int i = 0; i < points; ++i) {
        sim::SimWaypoint w;
        w.ident = name + "-" + std::to_string(i);
        w.lat = sim::ToSemicircles(35.0 + i * 0.1);
        w.lon = sim::ToSemicircles(139.0 + i * 0.1);
        w.smbl = 18;
        route.points.push_back(w);
    }
    return route;
}

// Wraps the getters that write into a caller's buffer, so a name can be compared as a string. The
// getter is passed as a member pointer, which lets one helper serve track, waypoint and route
// names.
std::string Text(const char* (PlorixFile::*get)(int, char*, int) const, const PlorixFile& data,
                 int i) {
    // Zeroed first, so the result is an empty string if the getter writes nothing.
    char buf[64] = {};
    (data.*get)(i, buf, sizeof buf);
    return buf;
}

// Counts what the receiver was really asked for, from the frames the host sent it. The packet id
// is tested before the word, because another kind of packet could carry the same number in its
// data.
int TimesAskedFor(const SimReceiver& receiver, uint16_t command) {
    int n = 0;
    for (const sim::Frame& f : receiver.sim.HostFrames())
        if (f[1] == Pid_Command_Data && sim::FrameWord(f) == command) ++n;
    return n;
}

// A test sets up its receiver, calls Start, then changes options or window data and runs the
// commands. The window is the first one the frame opens with.
class GpsCommandTest : public FrameTest {
  protected:
    void Start() {
        MakeFrame();
        pOption->SetCommPort(kPort);
        // A test that needs a higher limit must set it after Start, because this line overwrites
        // an earlier value.
        pOption->MaxBaudrate = 9600;  // no speed talk unless a test asks for it
        window = frame->MapWindows()[0];
    }
    // Runs the command with the dialog answered, then waits for the window to be free again.
    void Download(Choice choice = {}, TMDIChild* target = nullptr) {
        // The answer has to be queued before the command is triggered: the modal dialog opens
        // inside the trigger, and the next statement is not reached until it has closed.
        AnswerNextModal(Choose(choice));
        (target ? target : window)->mnuGPSDownload->trigger();
        WaitUntilFree(target ? target : window);
    }
    void Upload(Choice choice = {}, TMDIChild* target = nullptr) {
        AnswerNextModal(Choose(choice));
        (target ? target : window)->mnuGPSUpload->trigger();
        WaitUntilFree(target ? target : window);
    }
    // Returns at once when the window is not busy, so a command that never started also passes
    // here; the tests therefore check the results as well. On a time-out the failure is recorded,
    // but only this helper is left, and the calling test goes on.
    static void WaitUntilFree(TMDIChild* w) {
        ASSERT_TRUE(WaitFor([w] { return !w->FBusy; }, 30000));
    }
    // These are the control's own stores, apart from the window's FData. They must be empty after
    // a success, a cancel and a failure alike.
    void ExpectStoresEmpty() {
        EXPECT_EQ(frame->Zelnik1.GetTrackCount(), 0);
        EXPECT_EQ(frame->Zelnik1.GetWaypointCount(), 0);
        EXPECT_EQ(frame->Zelnik1.GetRouteCount(), 0);
    }
    // With the control's own time-outs and speeds; the receiver moves to 115200 baud, then
    // falls silent after Pid_Records and 39 points of its track log, 40 frames.
    void StartWithReceiverFallingSilent(SimReceiver& receiver) {
        receiver.sim.AddFeature(std::make_shared<sim::SimSpeed>());
        receiver.tracks->StopAnsweringAfter(80, 39);
        // Replaces the short time-outs the fixture otherwise uses. It is set before Start, which
        // builds the frame.
        makeData = CZelnikCtrl::CreateData;
        Start();
        // Comes after Start, which has just set 9600.
        pOption->MaxBaudrate = 115200;
    }
    // One route of the window's own, which a download without routes must keep.
    void GiveWindowARoute() {
        // The count comes first, so that route 0 exists when it is named. The route has no points;
        // its name alone shows whether it was kept.
        window->FData->SetRouteCount(1);
        window->FData->SetRouteName(0, "MINE");
    }

    // Null until Start has run.
    TMDIChild* window = nullptr;
};

TEST_F(GpsCommandTest, DownloadFillsTheWindowWithTheReceiversData) {
    SimReceiver receiver(sim::ETrex(), kPort);
    // Gives the receiver one track of 25 points and 25 waypoints but no routes; those are set
    // separately.
    receiver.Fill(25);
    receiver.routes->Set({Route("ONE", 2), Route("", 3)});
    Start();
    GiveWindowARoute();
    bool busyDuring = false;
    bool statusShown = false;
    QObject::connect(frame.get(), &TfrmMain::transferProgress, frame.get(), [&] {
        // Both flags are assigned anew at each progress signal, so in the end they tell what the
        // last signal saw.
        busyDuring = window->FBusy;
        statusShown = frame->Forms().transferStatus && frame->Forms().transferStatus->isVisible() &&
                      frame->Forms().transferStatus->windowTitle() == "Downloading";
    });
    // Whoever sees the window free again sees its new data: the busy flag goes last.
    std::optional<int> pointsWhenFree;
    // The window is also free before the command starts. Only a free window that was seen busy
    // earlier counts, and only the first such moment is recorded; if the flag were cleared before
    // the data arrived, the count would not be 25.
    bool seenBusy = false;
    QTimer watch;
    QObject::connect(&watch, &QTimer::timeout, [&] {
        if (window->FBusy)
            seenBusy = true;
        else if (seenBusy && !pointsWhenFree)
            pointsWhenFree = window->FData->GetTrackDataCount(0);
    });
    // An interval of zero fires whenever the event loop has nothing else pending, which keeps the
    // gap between the end of the busy state and the look at the data small.
    watch.start(0);

    Download();
    // Download can return before the watch timer has had its next turn, so the recorded value is
    // waited for.
    EXPECT_TRUE(WaitFor([&] { return pointsWhenFree.has_value(); }));
    watch.stop();

    EXPECT_TRUE(busyDuring);
    EXPECT_TRUE(statusShown);
    EXPECT_EQ(pointsWhenFree, 25);
    EXPECT_TRUE(sink->messages().empty());
    const PlorixFile& data = *window->FData;
    ASSERT_EQ(data.trackCount, 1);
    EXPECT_EQ(Text(&PlorixFile::GetTrackName, data, 0), "ACTIVE LOG");
    ASSERT_EQ(data.GetTrackDataCount(0), 25);
    const auto points = receiver.tracks->UploadedTracks();  // nothing went up
    EXPECT_TRUE(points.empty());
    double lat = 0, lon = 0, alt = 0;
    data.GetTrackPosition(0, 24, &lat, &lon, &alt);
    // The last of the 25 points has index 24, so 35.6 + 24 * 0.0005 = 35.612 and, in the next
    // check, 139.712.
    EXPECT_NEAR(lat, 35.6 + 24 * 0.0005, 1e-6);
    EXPECT_NEAR(lon, 139.7 + 24 * 0.0005, 1e-6);
    // The receiver's own time for this point is 1000240; kGarminEpoch moves it to the time base
    // the file uses.
    EXPECT_EQ(data.GetTrackTime(0, 24), 1000000 + 240 + PlorixFile::kGarminEpoch);
    ASSERT_EQ(data.waypointCount, 25);
    EXPECT_EQ(Text(&PlorixFile::GetWaypointID, data, 7), "WP7");
    ASSERT_EQ(data.routeCount, 2);  // the receiver's two replace the window's one
    EXPECT_EQ(Text(&PlorixFile::GetRouteName, data, 0), "ONE");
    // The second route came from the receiver without a name and is given one on the way in.
    EXPECT_EQ(Text(&PlorixFile::GetRouteName, data, 1), "ROUTE-1");
    EXPECT_EQ(data.GetRouteWaypointCount(1), 3);
    EXPECT_TRUE(window->FModified);
    EXPECT_FALSE(frame->Forms().transferStatus->isVisible());
    ExpectStoresEmpty();
    // The commands that were held back during the transfer must all be usable again, the frame's
    // own item included.
    for (QAction* item : {window->mnuGPSDownload, window->mnuGPSUpload,
                          window->mnuGPSNMEANavigation, frame->mnuGPSID})
        EXPECT_TRUE(item->isEnabled());
    EXPECT_EQ(frame->Zelnik1.GetDatumName(), u"WGS 84");
}

TEST_F(GpsCommandTest, ThePictureShowsTheDownloadedTrack) {
    SimReceiver receiver(sim::ETrex(), kPort);
    receiver.Fill(9);  // a diagonal from 35.6, 139.7
    Start();
    frame->resize(900, 700);
    window->parentWidget()->resize(500, 400);
    // Lets the new sizes take effect before the download, since the view is fitted to the data at
    // the window's size.
    QApplication::processEvents();
    const QColor pen = ColorFromRef(static_cast<uint32_t>(pOption->PenColor[0]));
    Choice tracksOnly;
    // Without waypoints and routes, none of their marks or labels can cover the track pixels
    // sampled below.
    tracksOnly.waypoints = tracksOnly.routes = false;

    Download(tracksOnly);
    QApplication::processEvents();  // the frame's redraw after the completion

    // The points away from the track's name label at its start lie on the drawn line, and the
    // view was fitted to the data, so the whole track lies inside the picture.
    const QImage picture = window->MapImage->Picture().Composed();
    // The last three of the nine points, indexes 0 to 8, which lie farthest from the label at the
    // start.
    for (int i : {6, 7, 8}) {
        double lat = 0, lon = 0;
        window->FData->GetTrackPosition(0, i, &lat, &lon, nullptr);
        int32_t x = 0, y = 0;
        window->FMap->ToPixel(lat, lon, x, y);
        ASSERT_TRUE(picture.rect().contains(x, y)) << i << ": " << x << "," << y;
        EXPECT_EQ(picture.pixelColor(x, y), pen) << i;
    }
}

// The routes are asked for, as Choice does by default, but the receiver has none. A kind that
// brings nothing must not clear what the window holds, while the track that did arrive is taken.
TEST_F(GpsCommandTest, ADownloadWithoutRoutesKeepsTheWindowsRoutes) {
    SimReceiver receiver(sim::ETrex(), kPort);
    receiver.Fill(3);
    Start();
    GiveWindowARoute();

    Download();

    EXPECT_EQ(window->FData->trackCount, 1);
    ASSERT_EQ(window->FData->routeCount, 1);
    EXPECT_EQ(Text(&PlorixFile::GetRouteName, *window->FData, 0), "MINE");
}

TEST_F(GpsCommandTest, ADownloadThatGetsNothingLeavesTheWindowUnmodified) {
    SimReceiver receiver(sim::ETrex(), kPort);
    Start();
    GiveWindowARoute();
    // Comparing the saved bytes covers the tracks, waypoints, routes and time zone in one check,
    // so a change to any of them shows.
    const std::vector<uint8_t> before = window->FData->SaveBytes();

    Download();

    EXPECT_FALSE(window->FModified);
    EXPECT_EQ(window->FData->SaveBytes(), before);
    EXPECT_TRUE(sink->messages().empty());
}

TEST_F(GpsCommandTest, TheOffsetTextBecomesTheWindowsTimeZone) {
    SimReceiver receiver(sim::ETrex(), kPort);
    Start();
    struct Case {
        // The text is read as hours and kept as seconds: -5.5 * 3600 = -19800. Text that is no
        // number gives 0, and " 3x" gives 3 hours because the leading blank and the trailing
        // letter are passed over.
        const char* text;
        int32_t seconds;
    } const cases[] = {{"-9", -32400}, {"-5.5", -19800}, {"abc", 0}, {" 3x", 10800}};
    // One window serves all cases, so the 0 expected for "abc" must really be written over the
    // -19800 before it. The receiver is empty: the offset is taken even when no data comes.
    for (const Case& c : cases) {
        Choice choice;
        choice.offset = c.text;
        Download(choice);
        EXPECT_EQ(window->FData->timeZone, c.seconds) << c.text;
    }
}

TEST_F(GpsCommandTest, AnUploadTakesNoOffsetAndLeavesTheStoresEmpty) {
    SimReceiver receiver(sim::ETrex(), kPort);
    Start();
    PlorixFile& data = *window->FData;
    // A value other than zero, so that an upload which reset the time zone would change the saved
    // bytes.
    data.timeZone = 3600;
    data.SetWaypointCount(2);
    data.SetWaypoint(0, "HOME", "door", 35.5, 139.5, 12, 0, 0, 18, 0);
    data.SetWaypoint(1, "WORK", "", 35.6, 139.6, 0, 0, 0, 18, 0);
    data.SetRouteCount(1);
    data.SetRouteName(0, "COMMUTE");
    data.SetRouteWaypointCount(0, 2);
    data.SetRouteWaypoint(0, 0, "HOME", "", 35.5, 139.5, 0, 0, 18, 0);
    data.SetRouteWaypoint(0, 1, "WORK", "", 35.6, 139.6, 0, 0, 18, 0);
    const std::vector<uint8_t> before = data.SaveBytes();

    Choice choice;
    // The window has no tracks, so only the two kinds it does hold are sent.
    choice.tracks = false;
    Upload(choice);

    EXPECT_TRUE(sink->messages().empty());
    const auto waypoints = receiver.waypoints->Get();
    ASSERT_EQ(waypoints.size(), 2u);
    EXPECT_EQ(waypoints[0].ident, "HOME");
    // The receiver keeps positions as whole semicircles, so the expected value is converted in the
    // same way and compared exactly.
    EXPECT_EQ(waypoints[0].lat, sim::ToSemicircles(35.5));
    const auto routes = receiver.routes->Get();
    ASSERT_EQ(routes.size(), 1u);
    EXPECT_EQ(routes[0].points.size(), 2u);
    EXPECT_EQ(data.SaveBytes(), before);  // the offset and the data as they were
    EXPECT_FALSE(window->FModified);
    ExpectStoresEmpty();
    EXPECT_FALSE(frame->Forms().transferStatus->isVisible());
}

TEST_F(GpsCommandTest, TheHighestSpeedSettingLimitsTheTransfer) {
    SimReceiver receiver(sim::ETrex(), kPort);
    auto speed = std::make_shared<sim::SimSpeed>();
    receiver.sim.AddFeature(speed);
    receiver.Fill(12);
    Start();
    // Set after Start, which puts the limit at 9600.
    pOption->MaxBaudrate = 38400;
    // The rates the frame hands on; the progress window shows the latest.
    std::vector<int> rates;
    QObject::connect(frame.get(), &TfrmMain::transferSpeedChanged, frame.get(),
                     [&](int rate) { rates.push_back(rate); });
    Choice tracksOnly;
    tracksOnly.waypoints = tracksOnly.routes = false;

    Download(tracksOnly);

    EXPECT_EQ(window->FData->GetTrackDataCount(0), 12);
    // Comparing the whole list demands exactly one request, and that one at the limit; a first try
    // at a higher rate would fail here too.
    EXPECT_EQ(speed->Requests(), std::vector<uint32_t>{38400});
    ASSERT_FALSE(rates.empty());
    EXPECT_EQ(frame->Forms().transferStatus->lblSpeed->text(), QString::number(rates.back()));
}

TEST_F(GpsCommandTest, ATrackTimeSurvivesDownloadSaveLoadAndUpload) {
    SimReceiver receiver(sim::ETrex(), kPort);
    sim::SimTrack track;
    track.name = "LOG";
    // The largest value, 4294967280, would read as -16 in a signed 32-bit number, and adding more
    // than 15 seconds to it wraps an unsigned one. It catches a time that is narrowed anywhere
    // between download, file and upload.
    for (uint32_t t : {1u, 600000000u, 0xFFFFFFF0u}) {
        sim::SimTrackPoint p;
        p.latitude = 35;
        p.longitude = 139;
        p.time = t;
        // Only the first point opens a segment, so the three stay together in one track.
        p.newSegment = t == 1u;
        track.points.push_back(p);
    }
    receiver.tracks->SetTracks({track});
    Start();
    Choice tracksOnly;
    tracksOnly.waypoints = tracksOnly.routes = false;
    Download(tracksOnly);

    const std::string path = config.dir() + "/times.px2";
    ASSERT_EQ(window->FData->SaveFile(path.c_str()), 1);
    // The upload runs from a second window that has only the file's contents, so the times cannot
    // come from the first window's memory.
    TMDIChild* second = frame->CreateMapWindow("NONAME2");
    ASSERT_EQ(second->FData->LoadFile(path.c_str()), 1);
    Upload(tracksOnly, second);

    const auto uploaded = receiver.tracks->UploadedTracks();
    ASSERT_EQ(uploaded.size(), 1u);
    ASSERT_EQ(uploaded[0].points.size(), 3u);
    for (size_t i = 0; i < 3; ++i) EXPECT_EQ(uploaded[0].points[i].time, track.points[i].time) << i;
}

TEST_F(GpsCommandTest, NoReceiverStartsNothing) {
    // The port is there but nothing on it answers a GPS request, so the error expected is a
    // missing response.
    NmeaPty silent(kPort);
    Start();
    // A recognisable value: the dialog is answered with OK, but its offset must not reach the
    // window when no transfer starts.
    window->FData->timeZone = 1234;

    AnswerNextModal(Choose({}));
    window->mnuGPSDownload->trigger();

    // There is no wait before this check: the command has reported the error by the time the
    // trigger returns.
    ASSERT_EQ(sink->messages().size(), 1u);
    EXPECT_EQ(sink->messages()[0].errorCode, ERR_NO_RESPONSE);
    EXPECT_FALSE(window->FBusy);
    EXPECT_FALSE(frame->TransferRunning());
    EXPECT_EQ(window->FData->timeZone, 1234);
    // The progress window may not have been created at all, hence the test for null first.
    EXPECT_TRUE(!frame->Forms().transferStatus || !frame->Forms().transferStatus->isVisible());
    EXPECT_TRUE(window->mnuGPSDownload->isEnabled());
}

TEST_F(GpsCommandTest, CancelDuringTheTracksSkipsWaypointsAndRoutes) {
    SimReceiver receiver(sim::ETrex(), kPort);
    receiver.Fill(400);
    receiver.routes->Set({Route("R", 2)});
    receiver.sim.SetPacing(true);  // 9600 baud: the tracks take seconds
    Start();
    window->FData->SetWaypointCount(1);
    window->FData->SetWaypoint(0, "KEEP", "", 1, 2, 3, 0, 0, 18, 0);
    GiveWindowARoute();
    const std::vector<uint8_t> before = window->FData->SaveBytes();
    QObject::connect(frame.get(), &TfrmMain::transferProgress, frame.get(), [&](int n, int) {
        // Cancels at the first sign of progress. FAbort is 1 after the click, which keeps later
        // signals from clicking again.
        if (n > 0 && frame->Forms().transferStatus->FAbort == 0)
            QTest::mouseClick(frame->Forms().transferStatus->btnCancel, Qt::LeftButton);
    });

    Download();

    EXPECT_EQ(frame->Forms().transferStatus->FAbort, 1);
    // The tracks had partly arrived, yet none of them may be in the window, and its own waypoint
    // and route are untouched.
    EXPECT_EQ(window->FData->SaveBytes(), before);
    EXPECT_FALSE(window->FModified);
    EXPECT_TRUE(sink->messages().empty());  // the user knows why it stopped
    ExpectStoresEmpty();
}

TEST_F(GpsCommandTest, AReceiverThatStopsAnsweringLeavesTheWindowAsItWasAndSaysSo) {
    SimReceiver receiver(sim::ETrex(), kPort);
    // Forty points announced, three sent, then nothing.
    std::vector<sim::Frame> packets;
    sim::SimTrackPoint p;
    p.latitude = 10;
    p.newSegment = true;
    for (int i = 0; i < 3; ++i) packets.push_back(receiver.tracks->EncodePoint(p));
    receiver.tracks->SetRawDownload(40, packets);
    Start();
    window->FData->SetTrackCount(1);
    window->FData->SetTrackName(0, "MINE");
    const std::vector<uint8_t> before = window->FData->SaveBytes();

    Choice tracksOnly;
    tracksOnly.waypoints = tracksOnly.routes = false;
    Download(tracksOnly);

    EXPECT_EQ(window->FData->SaveBytes(), before);
    EXPECT_FALSE(window->FModified);
    ASSERT_EQ(sink->messages().size(), 1u);
    EXPECT_TRUE(sink->messages()[0].text.contains("broke off"))
        << sink->messages()[0].text.toStdString();
    EXPECT_TRUE(sink->messages()[0].text.contains("Track"));
    ExpectStoresEmpty();
    // Usable again: the next download works.
    receiver.tracks->SetTracks({});
    receiver.Fill(4);
    // Cleared so that the empty check at the end speaks of the second download only.
    sink->clear();
    Download(tracksOnly);
    EXPECT_EQ(window->FData->GetTrackDataCount(0), 4);
    EXPECT_TRUE(sink->messages().empty());
}

// One message once the control's time-out has passed, not one wait per kind, and the kinds
// still to come are never asked for.
TEST_F(GpsCommandTest, AReceiverThatFallsSilentIsNotAskedForTheKindsStillToCome) {
    SimReceiver receiver(sim::ETrex(), kPort);
    StartWithReceiverFallingSilent(receiver);
    window->FData->SetTrackCount(1);
    window->FData->SetTrackName(0, "MINE");
    const std::vector<uint8_t> before = window->FData->SaveBytes();

    AnswerNextModal(Choose({}));
    // Triggered directly instead of through Download, because the time until the message appears
    // is what is measured.
    window->mnuGPSDownload->trigger();
    ASSERT_TRUE(WaitFor([&] { return !sink->messages().empty(); }, 60000));
    const auto stalled = receiver.sim.SwitchedOffAt();
    // The time is optional and empty while the receiver still answers, so it is checked before it
    // is read.
    ASSERT_TRUE(stalled);
    const auto took = std::chrono::steady_clock::now() - *stalled;

    // About the control's 5 s time-out; each kind waiting out its own took 31 s.
    EXPECT_LT(took, std::chrono::seconds(15));
    ASSERT_EQ(sink->messages().size(), 1u);
    // The message names all three kinds asked for, although the receiver was silent before the
    // last two had their turn.
    EXPECT_EQ(sink->messages()[0].text.toStdString(),
              "The transfer from the GPS broke off: Track, Waypoint, Route");
    EXPECT_EQ(TimesAskedFor(receiver, Cmnd_Speed_Query), 1);  // for the tracks only
    EXPECT_EQ(TimesAskedFor(receiver, Cmnd_Transfer_Wpt), 0);
    EXPECT_EQ(TimesAskedFor(receiver, Cmnd_Transfer_Rte), 0);
    WaitUntilFree(window);
    EXPECT_EQ(window->FData->SaveBytes(), before);
    EXPECT_FALSE(window->FModified);
    ExpectStoresEmpty();
}

// Cancel wakes the control's wait for a receiver that has gone silent: the progress window
// goes at once instead of after the read's 5 s time-out.
TEST_F(GpsCommandTest, CancelWhileTheReceiverIsSilentClosesTheProgressWindowAtOnce) {
    SimReceiver receiver(sim::ETrex(), kPort);
    StartWithReceiverFallingSilent(receiver);
    const std::vector<uint8_t> before = window->FData->SaveBytes();

    AnswerNextModal(Choose({}));
    window->mnuGPSDownload->trigger();
    // Cancelling earlier would only test a transfer that is still moving; the control has to be
    // waiting for a silent receiver.
    ASSERT_TRUE(WaitFor([&] { return receiver.sim.SwitchedOffAt().has_value(); }, 30000));
    ASSERT_TRUE(frame->Forms().transferStatus->isVisible());
    QElapsedTimer sinceCancel;
    sinceCancel.start();
    QTest::mouseClick(frame->Forms().transferStatus->btnCancel, Qt::LeftButton);
    ASSERT_TRUE(WaitFor([&] { return !frame->Forms().transferStatus->isVisible(); }, 30000));

    // Half of the 5 s time-out, so a cancel that merely waits for the read to give up fails.
    EXPECT_LT(sinceCancel.elapsed(), 2500);
    WaitUntilFree(window);
    EXPECT_TRUE(sink->messages().empty());  // the user knows why it stopped
    EXPECT_EQ(window->FData->SaveBytes(), before);
    EXPECT_EQ(TimesAskedFor(receiver, Cmnd_Transfer_Wpt), 0);
    ExpectStoresEmpty();
}

TEST_F(GpsCommandTest, ASecondDownloadFromAnotherWindowIsRefusedWhileOneRuns) {
    SimReceiver receiver(sim::ETrex(), kPort);
    receiver.Fill(30);
    receiver.sim.SetPacing(true);
    Start();
    TMDIChild* other = frame->CreateMapWindow("NONAME2");
    AnswerNextModal(Choose({}));
    window->mnuGPSDownloadClick();
    // The command returns once the dialog is closed, with the transfer still running and the
    // window already marked busy.
    ASSERT_TRUE(window->FBusy);

    bool dialogShown = false;
    // A modal dialog runs its own event loop, in which this timer still fires.
    QTimer guard;  // closes a dialog that must not appear, so the test cannot hang
    QObject::connect(&guard, &QTimer::timeout, [&] {
        if (auto* modal = qobject_cast<QDialog*>(QApplication::activeModalWidget())) {
            dialogShown = true;
            modal->reject();
        }
    });
    guard.start(50);
    // The handlers are called directly, because triggering a disabled menu item does nothing and
    // the refusal inside the command would go untested.
    other->mnuGPSDownloadClick();
    other->mnuGPSUploadClick();
    guard.stop();

    EXPECT_FALSE(dialogShown);
    EXPECT_FALSE(other->FBusy);
    EXPECT_EQ(frame->Forms().transferStatus->FOwner, window);
    WaitUntilFree(window);
    EXPECT_EQ(window->FData->GetTrackDataCount(0), 30);
    EXPECT_EQ(other->FData->trackCount, 0);
}

TEST_F(GpsCommandTest, TheProgressWindowClosesWhenItsMapWindowWasDestroyed) {
    SimReceiver receiver(sim::ETrex(), kPort);
    receiver.Fill(40);
    receiver.sim.SetPacing(true);
    Start();
    AnswerNextModal(Choose({}));
    window->mnuGPSDownload->trigger();
    ASSERT_TRUE(frame->Forms().transferStatus->isVisible());

    // The map window goes with its parent, so the pointer must not be used from here on; the frame
    // is asked instead whether the transfer is over.
    delete window->parentWidget();  // as only the program itself can, while it is busy
    ASSERT_TRUE(WaitFor([&] { return !frame->TransferRunning(); }, 30000));
    QApplication::processEvents();

    EXPECT_FALSE(frame->Forms().transferStatus->isVisible());
}

TEST_F(GpsCommandTest, AFailedTransferWaitsWithoutHoldingTheUserInterface) {
    sim::Model model = sim::Gps76();
    model.product.productId = 9999;  // unknown to the control: the model dialog asks
    model.product.sendProtocolArray = false;
    SimReceiver receiver(model, kPort);
    receiver.Fill(5);
    Start();
    QElapsedTimer sinceCompletion;
    bool busyAtCompletion = false;
    QObject::connect(frame.get(), &TfrmMain::transferCompleted, frame.get(), [&] {
        sinceCompletion.start();
        busyAtCompletion = window->FBusy;
    });
    int ticks = 0;
    QTimer ticker;
    QObject::connect(&ticker, &QTimer::timeout, [&] {
        // The timer is valid only once the completion has started it, so ticks before that are not
        // counted.
        if (sinceCompletion.isValid()) ++ticks;
    });
    ticker.start(20);

    // Answers are used in the order they are queued: first the transfer dialog, then the model
    // dialog that the unknown product brings up.
    AnswerNextModal(Choose({}));
    AnswerNextModal(ClickButton("btnCancel"));  // the model dialog
    window->mnuGPSDownloadClick();
    WaitUntilFree(window);
    const qint64 waited = sinceCompletion.elapsed();

    EXPECT_TRUE(busyAtCompletion);
    EXPECT_GE(waited, 450);
    // At 20 ms a tick, 450 ms has room for about 22; asking for 10 allows for a slow machine but
    // not for a blocked thread.
    EXPECT_GE(ticks, 10);  // the UI thread kept answering while it waited
    EXPECT_EQ(window->FData->trackCount, 0);
    EXPECT_FALSE(window->FModified);
    EXPECT_FALSE(frame->Forms().transferStatus->isVisible());
    ExpectStoresEmpty();
}

// A tool button that runs the active window's command is enabled exactly when the command's
// menu item is; a click on a disabled one starts nothing. Live positions and a running transfer
// each hold the receiver.
TEST_F(GpsCommandTest, ToolButtonsFollowTheirMenuItems) {
    SimReceiver receiver(sim::ETrex(), kPort);
    receiver.Fill(30);
    receiver.sim.SetPacing(true);
    NmeaPty positions(kNmeaPort);
    Start();
    auto agree = [&](const char* when) {
        // The active window is looked up at each call, because opening another map window changes
        // which one the tool buttons serve.
        TMDIChild* active = frame->ActiveMapWindow();
        ASSERT_NE(active, nullptr) << when;
        const std::pair<QAction*, QAction*> pairs[] = {
            {frame->tbDownload, active->mnuGPSDownload},
            {frame->tbUpload, active->mnuGPSUpload},
            {frame->tbOpenZubdata, active->mnuOpen},
            {frame->tbSaveAsZubdata, active->mnuSaveAs},
            {frame->tbOpenMap, active->mnuOpenMap},
            {frame->tbFileNew, active->mnuFileNewItem},
        };
        for (const auto& [button, item] : pairs)
            EXPECT_EQ(button->isEnabled(), item->isEnabled())
                << when << ": " << button->objectName().toStdString();
    };
    // Clicks each transfer button; answers how many dialogs opened (each is closed at once).
    auto clickTransferButtons = [&] {
        int dialogs = 0;
        QTimer guard;
        QObject::connect(&guard, &QTimer::timeout, [&] {
            if (auto* modal = qobject_cast<QDialog*>(QApplication::activeModalWidget())) {
                ++dialogs;
                modal->reject();
            }
        });
        // Should a click open a dialog, this closes it, and the count shows that the button was
        // not dead.
        guard.start(20);
        for (QAction* button : {frame->tbDownload, frame->tbUpload})
            QTest::mouseClick(frame->ToolBar2->widgetForAction(button), Qt::LeftButton);
        guard.stop();
        return dialogs;
    };
    agree("at the start");
    EXPECT_TRUE(frame->tbDownload->isEnabled());

    pOption->SetCommPort(kNmeaPort);
    // The same item starts and stops the live positions; the second trigger below ends them.
    window->mnuGPSNMEANavigation->trigger();
    ASSERT_TRUE(frame->NMEAReceiving());
    agree("while live positions come");
    SaveScreenshot(frame.get(), "Frame-live-positions");
    EXPECT_FALSE(frame->tbDownload->isEnabled());
    EXPECT_FALSE(frame->tbUpload->isEnabled());
    EXPECT_EQ(clickTransferButtons(), 0);
    EXPECT_FALSE(window->FBusy);

    window->mnuGPSNMEANavigation->trigger();
    ASSERT_FALSE(frame->NMEAReceiving());
    agree("after live positions");
    EXPECT_TRUE(frame->tbDownload->isEnabled());

    // A download started from its tool button holds the receiver until it is done.
    pOption->SetCommPort(kPort);
    AnswerNextModal(Choose({}));
    QTest::mouseClick(frame->ToolBar2->widgetForAction(frame->tbDownload), Qt::LeftButton);
    ASSERT_TRUE(window->FBusy);
    agree("while a download runs");
    EXPECT_FALSE(frame->tbUpload->isEnabled());
    EXPECT_FALSE(window->mnuGPSNMEANavigation->isEnabled());
    EXPECT_EQ(clickTransferButtons(), 0);
    // Every window's commands wait for the receiver, those of a window opened meanwhile too.
    TMDIChild* other = frame->CreateMapWindow("NONAME2");
    // The new window is now the active one, so this compares the buttons with its menu items,
    // although the transfer belongs to the first.
    agree("in another window while the download runs");
    EXPECT_FALSE(frame->tbDownload->isEnabled());
    EXPECT_FALSE(other->mnuGPSNMEANavigation->isEnabled());
    WaitUntilFree(window);
    agree("after the download");
    EXPECT_TRUE(frame->tbUpload->isEnabled());
    EXPECT_TRUE(other->mnuGPSNMEANavigation->isEnabled());
    EXPECT_EQ(window->FData->GetTrackDataCount(0), 30);
    EXPECT_TRUE(sink->messages().empty());
}

}  // namespace
