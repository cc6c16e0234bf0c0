/*
 * Runs a small tool window that ties two pixels of a map to two coordinates and writes them as the
 * map's calibration. SetTarget names the window, map and data first; presses in that window then
 * arrive through MapPressed and set the pixel of the checked point. Coordinates are typed in or
 * taken from a waypoint. The pixels are kept in p1x_ to p2y_ and their labels only show them,
 * whereas the coordinates exist only as the text of the edits, which Apply parses.
 */
#include "app/dialogs/CalMap.h"

#include <QButtonGroup>
#include <QEvent>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

#include "CommonLib/AngleUnit.h"
#include "CommonLib/PlorixFile.h"
#include "app/dialogs/SelWaypoint.h"
#include "app/mapview/Map.h"
#include "app/ui/Captions.h"
#include "app/ui/SjisText.h"

namespace {

// The names match the object names given in the constructor, so a renamed widget needs its entry
// here changed too. The coordinate labels and the three buttons are created without text and
// depend on this table.
constexpr Caption kCaptions[] = {
    {"stP1Lon", {"経度", "Lon1"}},
    {"stP1Lat", {"緯度", "Lat1"}},
    {"stP2Lon", {"経度", "Lon2"}},
    {"stP2Lat", {"緯度", "Lat2"}},
    {"btnWpt", {"ｳｪｲﾎﾟｲﾝﾄ ﾘｽﾄ", "Waypoint List"}},
    {"btnApply", {"更新", "Apply"}},
    {"btnCancel", {"キャンセル", "Cancel"}},
};

// Returns the widget with its own type, so that creating, naming and storing fit in one
// expression.
template <typename T>
T* Named(T* widget, const char* name) {
    widget->setObjectName(name);
    return widget;
}

QLabel* SunkenText(const char* name, QWidget* parent) {
    auto* label = Named(new QLabel("0", parent), name);
    label->setFrameStyle(QFrame::Panel | QFrame::Sunken);
    label->setMinimumWidth(48);
    return label;
}

// The angle texts of the editors: degrees, minutes and seconds.
QString DmsText(double degrees) {
    char buf[64];
    AngleUnit(degrees).ToDmsString(buf, sizeof buf);
    return SjisToQString(buf);
}

// Reads the coordinate back from the displayed text. A value put there by SetCoord1 or SetCoord2
// therefore keeps only the precision of its degrees, minutes and seconds text.
double AngleOf(const QLineEdit* edit) {
    const std::string text = QStringToSjis(edit->text());
    return AngleUnit(text.c_str(), 0).GetValue();
}

}  // namespace

TfrmCalMap::TfrmCalMap(QWidget* parent) : QDialog(parent), PickWaypoint(TfrmSelWaypoint::Pick) {
    setObjectName("frmCalMap");
    setWindowTitle("Cal Map");
    setWindowFlags(Qt::Tool | Qt::WindowStaysOnTopHint | Qt::WindowTitleHint |
                   Qt::WindowCloseButtonHint);
    // Not modal, so that the map can be pressed while this window stays open above it.
    setModal(false);

    // Builds the box of one point. The widget parameters are references to the member pointers,
    // which are filled in here, each followed by its object name; both points thus get the same
    // layout and differ only in members and names.
    auto makePoint = [this](const char* box, const char* title, QRadioButton*& radio,
                            const char* radioName, QLabel*& xLabel, const char* xName,
                            QLabel*& yLabel, const char* yName, QLabel*& xValue,
                            const char* xValueName, QLabel*& yValue, const char* yValueName,
                            QLabel*& lonLabel, const char* lonName, QLabel*& latLabel,
                            const char* latName, QLineEdit*& lonEdit, const char* lonEditName,
                            QLineEdit*& latEdit, const char* latEditName) {
        auto* group = Named(new QGroupBox(title, this), box);
        radio = Named(new QRadioButton(group), radioName);
        xLabel = Named(new QLabel("X", group), xName);
        yLabel = Named(new QLabel("Y", group), yName);
        xValue = SunkenText(xValueName, group);
        yValue = SunkenText(yValueName, group);
        lonLabel = Named(new QLabel(group), lonName);
        latLabel = Named(new QLabel(group), latName);
        lonEdit = Named(new QLineEdit(group), lonEditName);
        latEdit = Named(new QLineEdit(group), latEditName);
        xLabel->setBuddy(xValue);
        yLabel->setBuddy(yValue);
        lonLabel->setBuddy(lonEdit);
        latLabel->setBuddy(latEdit);
        // The radio button has no caption of its own: the group's title names it.
        radio->setAccessibleName(title);
        auto* layout = new QGridLayout(group);
        layout->addWidget(radio, 0, 0);
        layout->addWidget(xLabel, 0, 1);
        layout->addWidget(xValue, 0, 2);
        layout->addWidget(yLabel, 0, 3);
        layout->addWidget(yValue, 0, 4);
        layout->addWidget(lonLabel, 1, 0, 1, 2);
        layout->addWidget(lonEdit, 1, 2, 1, 3);
        layout->addWidget(latLabel, 2, 0, 1, 2);
        layout->addWidget(latEdit, 2, 2, 1, 3);
        // A click on the group or on anything inside it chooses the point.
        group->installEventFilter(this);
        // findChildren lists only what exists now, so this has to stay after the last child of the
        // group is made; a later one would not choose the point when pressed.
        for (QWidget* child : group->findChildren<QWidget*>()) child->installEventFilter(this);
        return group;
    };
    GroupBox1 = makePoint("GroupBox1", "P1", rbP1, "rbP1", StaticText1, "StaticText1", StaticText2,
                          "StaticText2", stP1X, "stP1X", stP1Y, "stP1Y", stP1Lon, "stP1Lon",
                          stP1Lat, "stP1Lat", edtP1Lon, "edtP1Lon", edtP1Lat, "edtP1Lat");
    GroupBox2 = makePoint("GroupBox2", "P2", rbP2, "rbP2", StaticText3, "StaticText3", StaticText4,
                          "StaticText4", stP2X, "stP2X", stP2Y, "stP2Y", stP2Lon, "stP2Lon",
                          stP2Lat, "stP2Lat", edtP2Lon, "edtP2Lon", edtP2Lat, "edtP2Lat");
    // The two radio buttons sit in separate boxes: one exclusive choice across both. (Each one
    // alone in its box could be clicked off again right after the press had chosen it.)
    auto* points = new QButtonGroup(this);
    points->addButton(rbP1);
    points->addButton(rbP2);
    // Starts the exclusive pair with P1 chosen, so that a map press has a point to go to from the
    // outset.
    rbP1->setChecked(true);

    btnWpt = Named(new QPushButton(this), "btnWpt");
    btnApply = Named(new QPushButton(this), "btnApply");
    btnCancel = Named(new QPushButton(this), "btnCancel");
    // Push buttons in a dialog are auto-default, and Enter in a coordinate edit could then press
    // one of them, for instance Apply.
    for (QPushButton* button : {btnWpt, btnApply, btnCancel}) button->setAutoDefault(false);
    connect(btnWpt, &QPushButton::clicked, this, &TfrmCalMap::btnWptClick);
    connect(btnApply, &QPushButton::clicked, this, &TfrmCalMap::btnApplyClick);
    connect(btnCancel, &QPushButton::clicked, this, &TfrmCalMap::btnCancelClick);

    auto* buttons = new QHBoxLayout;
    buttons->addWidget(btnWpt);
    buttons->addStretch();
    buttons->addWidget(btnApply);
    buttons->addWidget(btnCancel);
    auto* layout = new QVBoxLayout(this);
    auto* boxes = new QHBoxLayout;
    boxes->addWidget(GroupBox1);
    boxes->addWidget(GroupBox2);
    layout->addLayout(boxes);
    layout->addLayout(buttons);

    // FormCreate: the captions of the system's language.
    ApplyCaptions(this, kCaptions);
}

TfrmCalMap::~TfrmCalMap() = default;

// Replaces the whole target; the pixels and coordinates already entered stay as they are.
void TfrmCalMap::SetTarget(CalibrationTarget target) {
    target_ = std::move(target);
}

// Sets fields and labels together, since Apply writes the fields and the user sees the labels.
void TfrmCalMap::SetPoint1(int32_t x, int32_t y) {
    p1x_ = x;
    p1y_ = y;
    stP1X->setText(QString::number(x));
    stP1Y->setText(QString::number(y));
}

void TfrmCalMap::SetPoint2(int32_t x, int32_t y) {
    p2x_ = x;
    p2y_ = y;
    stP2X->setText(QString::number(x));
    stP2Y->setText(QString::number(y));
}

void TfrmCalMap::SetCoord1(double longitude, double latitude) {
    edtP1Lon->setText(DmsText(longitude));
    edtP1Lat->setText(DmsText(latitude));
}

void TfrmCalMap::SetCoord2(double longitude, double latitude) {
    edtP2Lon->setText(DmsText(longitude));
    edtP2Lat->setText(DmsText(latitude));
}

void TfrmCalMap::MapPressed(const QWidget* window, int32_t x, int32_t y) {
    // Presses in other windows (or panning there) would give pixels of another map.
    if (!window || window != target_.window) return;
    // The checked point is not advanced after a press: with P1 checked, presses at (120, 45) and
    // then (300, 80) leave P1 at (300, 80). The user has to choose P2 before setting it.
    if (rbP1->isChecked())
        SetPoint1(x, y);
    else if (rbP2->isChecked())
        SetPoint2(x, y);
}

// Points that share a longitude or a latitude span nothing along that axis and give no scale for
// it. Apply then writes nothing and leaves the window open with the texts intact, for instance
// when both longitudes parse to 139.5.
void TfrmCalMap::btnApplyClick() {
    const double lon1 = AngleOf(edtP1Lon);
    const double lat1 = AngleOf(edtP1Lat);
    const double lon2 = AngleOf(edtP2Lon);
    const double lat2 = AngleOf(edtP2Lat);
    // A window closed meanwhile has taken its map along.
    if (lon1 == lon2 || lat1 == lat2 || !target_.window || !target_.map) return;
    // The map view shows its own message when the file cannot be written.
    target_.map->WriteCalibration(p1x_, p1y_, p2x_, p2y_, lon1, lat1, lon2, lat2);
    // Follows the write so that the map takes up the new calibration, and precedes the redraw so
    // that the window shows it. The redraw callback is optional.
    target_.map->Reload();
    if (target_.redraw) target_.redraw();
    close();
}

void TfrmCalMap::btnWptClick() {
    if (!target_.window || !target_.data || !PickWaypoint) return;
    const int chosen = PickWaypoint(this, *target_.data);
    double lat = 0, lon = 0, alt = 0;
    // A negative result means no waypoint was chosen. The window is tested again because it can
    // close while the picker is open, and the test has to stand before the data is used.
    if (chosen < 0 || !target_.window ||
        !target_.data->GetWaypointPosition(chosen, &lat, &lon, &alt))
        return;
    // The waypoint's position comes latitude first, but SetCoord1 and SetCoord2 take the longitude
    // first.
    if (rbP1->isChecked())
        SetCoord1(lon, lat);
    else
        SetCoord2(lon, lat);
}

void TfrmCalMap::btnCancelClick() {
    close();
}

void TfrmCalMap::GroupBox1Click() {
    rbP1->setChecked(true);
}

void TfrmCalMap::GroupBox2Click() {
    rbP2->setChecked(true);
}

bool TfrmCalMap::eventFilter(QObject* watched, QEvent* event) {
    if (event->type() == QEvent::MouseButtonPress) {
        // Climbs from the pressed widget through its parents to the first group box and checks
        // that point's radio button: a press in edtP2Lat finds GroupBox2 and chooses P2. A press
        // outside both boxes runs up to the top and changes nothing.
        for (QObject* object = watched; object; object = object->parent()) {
            if (object == GroupBox1)
                GroupBox1Click();
            else if (object == GroupBox2)
                GroupBox2Click();
            else
                continue;
            break;
        }
    }
    // The press is passed on, not consumed, so an edit still takes the focus and places its
    // cursor.
    return QDialog::eventFilter(watched, event);
}
