// A frame for map windows made without the program's main frame: the settings and the control it
// is given (none by default), the forms every window reuses made as the program's frame makes
// them, and a record of what the windows asked of it.
#pragma once

#include <QString>
#include <memory>

#include "app/host/ZelnikHost.h"
#include "app/mapwindow/MapWindowFrame.h"
#include "app/settings/VXTOption.h"
#include "tests/platform_com/TempConfig.h"

class QWidget;

class TestMapWindowFrame : public MapWindowFrame {
  public:
    explicit TestMapWindowFrame(VXTOption& settings, TZelnik* control = nullptr);
    ~TestMapWindowFrame() override;
    TestMapWindowFrame(const TestMapWindowFrame&) = delete;
    TestMapWindowFrame& operator=(const TestMapWindowFrame&) = delete;

    VXTOption& Settings() override { return settings_; }
    TZelnik* Control() override { return control_; }
    const MapWindowForms& Forms() override { return forms_; }
    double MapDatumDeltaA() override { return dA; }
    bool IsCurrent(const TMDIChild& window) override { return &window == current; }
    bool IsLast(const TMDIChild& window) override { return &window == last; }
    void ShowExtent(const QString& horizontal, const QString& vertical) override;
    void DisableDataButtons() override { ++buttonsDisabled; }
    void NewWindow() override { ++newWindows; }
    void OpenMap() override { ++openMaps; }
    void Exit() override { ++exits; }
    bool ToggleReplay() override { return replaying = !replaying; }
    bool MayStartTransfer() override { return control_ && !transferRunning; }
    bool StartTransfer(bool, int16_t, TMDIChild&, bool, bool, bool) override { return false; }
    void DisableGpsId() override {}
    void UpdateGpsCommands() override { ++gpsCommandUpdates; }
    bool NMEAReceiving() const override { return nmeaOn; }
    bool SetNMEAReceiving(bool on) override;

    // What the windows see of the frame, and what they did with it.
    const TMDIChild* current = nullptr;
    const TMDIChild* last = nullptr;
    double dA = 0;
    bool transferRunning = false;
    bool replaying = false;
    bool nmeaOn = false;
    QString panel1;
    QString panel2;
    int extentsShown = 0;
    int buttonsDisabled = 0;
    int newWindows = 0;
    int openMaps = 0;
    int exits = 0;
    int gpsCommandUpdates = 0;

  private:
    VXTOption& settings_;
    TZelnik noControl_;
    TZelnik* control_;
    MapWindowForms forms_;
};

// Settings read from a fresh registry folder of the test's own, and a test frame over them: the
// frame of a window made outside a fixture.
struct OwnMapWindowFrame {
    TempConfig config;
    VXTOption settings;
    TestMapWindowFrame frame{settings};
};
