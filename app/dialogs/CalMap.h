// TfrmCalMap: ties a scanned map to coordinates through two reference points. The target
// window's plain presses give each point's pixel (whichever radio button is on), the user types
// or picks its longitude and latitude, and Apply writes the map's calibration file, reloads the
// map and redraws the window. Modeless and above the map windows.
#pragma once

#include <QDialog>
#include <QPointer>
#include <cstdint>
#include <functional>

class Map;
class PlorixFile;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QRadioButton;

// The map window being calibrated, as the calibration window reaches it: its presses give the
// points, Apply writes the calibration of its map and redraws it, the waypoint list shows its
// data. The map and the data belong to the window and are used only while it lives.
struct CalibrationTarget {
    QPointer<QWidget> window;
    Map* map = nullptr;
    const PlorixFile* data = nullptr;
    std::function<void()> redraw;
};

class TfrmCalMap : public QDialog {
    Q_OBJECT

  public:
    explicit TfrmCalMap(QWidget* parent = nullptr);
    ~TfrmCalMap() override;

    QGroupBox* GroupBox1;
    QRadioButton* rbP1;
    QLabel* StaticText1;
    QLabel* StaticText2;
    QLabel* stP1X;
    QLabel* stP1Y;
    QLabel* stP1Lon;
    QLabel* stP1Lat;
    QLineEdit* edtP1Lon;
    QLineEdit* edtP1Lat;
    QGroupBox* GroupBox2;
    QRadioButton* rbP2;
    QLabel* StaticText3;
    QLabel* StaticText4;
    QLabel* stP2X;
    QLabel* stP2Y;
    QLabel* stP2Lon;
    QLabel* stP2Lat;
    QLineEdit* edtP2Lon;
    QLineEdit* edtP2Lat;
    QPushButton* btnWpt;
    QPushButton* btnApply;
    QPushButton* btnCancel;

    // Picks one waypoint of the data (its index), or -1 when the user chose none. The program's
    // picker lists the waypoints' IDs; tests answer it as they answer any modal window.
    std::function<int(QWidget* parent, const PlorixFile& data)> PickWaypoint;

    // Remembers the window; the edits, pixels and radio buttons keep what they held.
    void SetTarget(CalibrationTarget target);
    void SetPoint1(int32_t x, int32_t y);
    void SetPoint2(int32_t x, int32_t y);
    void SetCoord1(double longitude, double latitude);
    void SetCoord2(double longitude, double latitude);
    // A plain press at image pixel (x, y) of a map window: sets the chosen point, but only when
    // the press was in the window being calibrated.
    void MapPressed(const QWidget* window, int32_t x, int32_t y);

    void btnApplyClick();
    void btnWptClick();
    void btnCancelClick();
    void GroupBox1Click();
    void GroupBox2Click();

  protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

  private:
    CalibrationTarget target_;
    int32_t p1x_ = 0, p1y_ = 0, p2x_ = 0, p2y_ = 0;
};
