// A map window with settings of its own in a fresh registry folder, a folder for its files,
// and file dialogs answered by the test in the order it queues the answers.
#pragma once

#include <gtest/gtest.h>

#include <QAction>
#include <QFile>
#include <deque>
#include <memory>
#include <string>
#include <vector>

#include "CommonLib/PlorixFile.h"
#include "app/mapview/Map.h"
#include "app/mapwindow/MDIChild.h"
#include "app/settings/VXTOption.h"
#include "app/ui/FileDialog.h"
#include "tests/platform_com/TempConfig.h"
#include "tests/support/FormatFiles.h"
#include "tests/support/form/DialogRunner.h"
#include "tests/support/form/RecordingMessageSink.h"
#include "tests/support/form/TestMapWindowFrame.h"

// Seconds since 1970 of 2008-09-13 10:00:00 UTC, a day IGC records can carry.
inline constexpr int kDay = 1221300000;

// Two legs of one track, three waypoints and two routes, all with names and times.
inline void FillSample(PlorixFile& d) {
    d.AddTrack(1);
    d.SetTrackName(0, "TRACK A");
    const double lat[] = {35.5, 35.501, 35.502, 35.51, 35.512};
    const double lon[] = {139.7, 139.701, 139.703, 139.71, 139.715};
    for (int i = 0; i < 5; ++i) {
        TrackData p;
        p.lat = lat[i];
        p.lon = lon[i];
        p.alt = static_cast<float>(100 + 10 * i);
        p.time = kDay - PlorixFile::kGarminEpoch + 60 * i;
        p.segment = static_cast<int16_t>(i < 3 ? 1 : 2);
        d.AddTrackData(0, p);
    }
    d.SetTrackSegmentCount(0, 2);
    d.CalcTrackDistance(0, 0);
    d.AddWaypoint(3);
    d.SetWaypoint(0, "HOME", "start here", 35.6, 139.6, 12, 0, 0, 18, 3);
    d.SetWaypoint(1, "PEAK", "summit", 35.36, 138.73, 3776, 0, 0, 18, 3);
    d.SetWaypoint(2, "LAKE", "", 35.49, 138.77, 900, 0, 0, 18, 3);
    for (int r = 0; r < 2; ++r) {
        d.AddRoute();
        d.SetRouteName(r, r == 0 ? "ROUTE-01" : "ROUTE-02");
        d.InsertRouteWaypoint(r, 99999, "HOME", "", 35.6, 139.6, 12, 0, 18, 3);
        d.InsertRouteWaypoint(r, 99999, r == 0 ? "PEAK" : "LAKE", "", r == 0 ? 35.36 : 35.49,
                              r == 0 ? 138.73 : 138.77, 0, 0, 18, 3);
    }
}

// The bytes a save of `d` writes.
inline std::string Bytes(const PlorixFile& d) {
    const std::vector<uint8_t> b = d.SaveBytes();
    return std::string(b.begin(), b.end());
}

class FileCommandTest : public ::testing::Test {
  protected:
    void SetUp() override {
        options_ = std::make_unique<VXTOption>();
        frame_ = std::make_unique<TestMapWindowFrame>(*options_);
        window_ = std::make_unique<TMDIChild>(*frame_);
        // The menus may not be built yet: give the window the items its commands compare with.
        Item(window_->mnuImportTrack, "mnuImportTrack");
        Item(window_->mnuImportWaypoint, "mnuImportWaypoint");
        Item(window_->mnuImportRoute, "mnuImportRoute");
        Item(window_->mnuExportTrack, "mnuExportTrack");
        Item(window_->mnuExportWaypoint, "mnuExportWaypoint");
        Item(window_->mnuExportRoute, "mnuExportRoute");
        Item(window_->mnuCreateRoute, "mnuCreateRoute");
        window_->mnuCreateRoute->setCheckable(true);
    }
    void TearDown() override {
        EXPECT_TRUE(answers_.empty()) << answers_.size() << " dialog answers were not used";
        ClearModalAnswers();
        window_.reset();
        frame_.reset();
        options_.reset();
    }

    void Item(QAction*& action, const char* name) {
        if (!action) action = new QAction(name, window_.get());
        action->setObjectName(name);
    }

    std::string Path(const std::string& name) const { return dir_.Path(name); }
    QString QPath(const std::string& name) const { return QString::fromStdString(Path(name)); }

    // The next dialog chooses `path` with the file type `filterIndex`, or is cancelled.
    void Choose(const std::string& path, int filterIndex) {
        FileDialogAnswer a;
        a.accepted = true;
        a.path = QString::fromStdString(path);
        a.filterIndex = filterIndex;
        answers_.push_back(a);
    }
    void Cancel() { answers_.push_back(FileDialogAnswer{}); }

    const FileDialogRequest& LastRequest() const {
        EXPECT_FALSE(requests_.empty());
        return requests_.back();
    }

    void Import(QAction* item, const std::string& path, int filterIndex) {
        Choose(path, filterIndex);
        window_->mnuImportTrackClick(item);
    }
    void Export(QAction* item, const std::string& path, int filterIndex) {
        Choose(path, filterIndex);
        window_->mnuExportTrackClick(item);
    }

    // The view shows the data's extent at one scale across and down, as a fresh view would.
    void ExpectFittedToData() {
        Map fresh(static_cast<int>(w().FMap->Width()), static_cast<int>(w().FMap->Height()));
        double west = 0, north = 0, east = 0, south = 0, high = 0, low = 0;
        data().GetDataRange(&west, &north, &east, &south, &high, &low);
        ASSERT_TRUE(fresh.SetBounds(west, north, east, south, true));
        double expected[4], actual[4];
        fresh.GetBounds(expected[0], expected[1], expected[2], expected[3]);
        w().FMap->GetBounds(actual[0], actual[1], actual[2], actual[3]);
        for (int i = 0; i < 4; ++i) EXPECT_DOUBLE_EQ(actual[i], expected[i]) << i;
    }

    TMDIChild& w() { return *window_; }
    VXTOption& settings() { return *options_; }
    PlorixFile& data() { return *window_->FData; }

    TempConfig config_;
    formatfiles::TempDir dir_;
    std::unique_ptr<VXTOption> options_;
    std::unique_ptr<TestMapWindowFrame> frame_;
    std::unique_ptr<TMDIChild> window_;
    RecordingMessageSink messages_;
    std::deque<FileDialogAnswer> answers_;
    std::vector<FileDialogRequest> requests_;
    ScopedFileDialogAnswerer answerer_{[this](const FileDialogRequest& request) {
        requests_.push_back(request);
        if (answers_.empty()) {
            ADD_FAILURE() << "a dialog nobody answers: " << request.title.toStdString();
            return FileDialogAnswer{};
        }
        FileDialogAnswer a = answers_.front();
        answers_.pop_front();
        return a;
    }};
};
