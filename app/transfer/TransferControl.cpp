/*
 * Runs the dialog that prepares a transfer: it gathers the user's choices and applies them to the
 * control and the settings when OK is clicked. The constructor builds the widgets and then fills
 * the datum list through FormCreate; SetTransfer gives the direction and data before a showing,
 * and showEvent refreshes the port, datum and offset through FormShow. btnOKClick does the real
 * work in a fixed order: port choice, datum, receiver identification, then the copy for an upload.
 * The transfer itself is not started here.
 */
#include "app/transfer/TransferControl.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSpinBox>
#include <QVBoxLayout>
#include <cmath>
#include <limits>

#include "CommonLib/PlorixFile.h"
#include "app/host/ZelnikHost.h"
#include "app/settings/VXTOption.h"
#include "app/transfer/TransferCopy.h"
#include "app/ui/Captions.h"
#include "app/ui/CenterOverWindow.h"
#include "app/ui/ErrorMessage.h"
#include "app/ui/FloatText.h"
#include "app/ui/SjisText.h"
#include "formats/Utm.h"

namespace {

// Captions of the form (Japanese) and the English texts that replace them on other systems.
constexpr Caption kCaptions[] = {
    {"cbTrack", {"トラック", "Track"}},
    {"cbWaypoint", {"ウェイポイント", "Waypoint"}},
    {"cbRoute", {"ルート", "Route"}},
    {"stMapDatum", {"測地系", "Map Datum"}},
    {"stCommPort", {"通信ポート", "COM port"}},
    {"stTimeZoneOffset", {"タイムゾーンオフセット[時]", "Time Zone Offset [hr]"}},
};

// The control answers at most this many datums; a broken answer must not make the list endless.
constexpr int kMaxDatums = 1024;
constexpr int kReceiverDenied = 5;  // the port is held by another program

// Returns the widget with its own type, so creating and naming fit in one expression. The names
// matter: ApplyCaptions finds the widgets by them.
template <typename Widget>
Widget* Named(Widget* widget, const char* name) {
    widget->setObjectName(name);
    return widget;
}

}  // namespace

// "-5.5" gives -19800 and "0.0001" gives 0, because 0.36 seconds is cut off.
int32_t TimeZoneOffsetSeconds(std::string_view text) {
    const double seconds = std::trunc(NumberFromText(text) * 3600.0);
    // NaN would fail both range tests below and reach the cast, where its conversion to an integer
    // is undefined.
    if (std::isnan(seconds)) return 0;
    // A double holds both limits exactly. The tests must precede the cast, which is undefined
    // outside the range: 600000 hours make 2160000000 seconds, so the answer is 2147483647.
    constexpr double lo = std::numeric_limits<int32_t>::min();
    constexpr double hi = std::numeric_limits<int32_t>::max();
    if (seconds <= lo) return std::numeric_limits<int32_t>::min();
    if (seconds >= hi) return std::numeric_limits<int32_t>::max();
    return static_cast<int32_t>(seconds);
}

TfrmTransferControl::TfrmTransferControl(TZelnik& zelnik, VXTOption& settings, QWidget* parent)
    : QDialog(parent), zelnik_(zelnik), settings_(settings) {
    setObjectName("frmTransferControl");
    setWindowTitle("Data Transfer Control");
    setWindowFlags(Qt::Dialog | Qt::WindowTitleHint | Qt::WindowSystemMenuHint |
                   Qt::WindowCloseButtonHint);

    cbTrack = Named(new QCheckBox(this), "cbTrack");
    cbWaypoint = Named(new QCheckBox(this), "cbWaypoint");
    cbRoute = Named(new QCheckBox(this), "cbRoute");
    for (QCheckBox* box : {cbTrack, cbWaypoint, cbRoute}) box->setChecked(true);
    stMapDatum = Named(new QLabel(this), "stMapDatum");
    cbMapDatum = Named(new QComboBox(this), "cbMapDatum");
    cbMapDatum->setMaxVisibleItems(20);
    stCommPort = Named(new QLabel(this), "stCommPort");
    cbCommPort = Named(new QComboBox(this), "cbCommPort");
    for (std::string_view name : VXTOption::kCommPortNames)
        cbCommPort->addItem(QString::fromLatin1(name.data(), static_cast<int>(name.size())));
    stTimeZoneOffset = Named(new QLabel(this), "stTimeZoneOffset");
    edtTimeZoneOffset = Named(new QLineEdit("0", this), "edtTimeZoneOffset");
    // Only the arrows show: the edit beside them holds the text, which may have a fraction.
    udTimeZoneOffset = Named(new QSpinBox(this), "udTimeZoneOffset");
    udTimeZoneOffset->setRange(-24, 24);
    udTimeZoneOffset->setValue(0);
    udTimeZoneOffset->setWrapping(false);
    udTimeZoneOffset->setFocusPolicy(Qt::NoFocus);
    // The spin box brings its own line edit; hiding it leaves the arrows.
    if (auto* own = udTimeZoneOffset->findChild<QLineEdit*>()) own->setVisible(false);
    udTimeZoneOffset->setFixedWidth(18);
    // Each step overwrites the edit with whole hours: from a shown 5.5 the spin box holds 5, and
    // one step up writes 6.
    connect(udTimeZoneOffset, &QSpinBox::valueChanged, this,
            [this](int hours) { edtTimeZoneOffset->setText(QString::number(hours)); });

    btnOK = Named(new QPushButton("OK", this), "btnOK");
    btnCancel = Named(new QPushButton("Cancel", this), "btnCancel");
    // Enter pressed in a field therefore cancels instead of starting to talk to the receiver.
    btnCancel->setDefault(true);
    connect(btnOK, &QPushButton::clicked, this, [this] { btnOKClick(); });
    connect(btnCancel, &QPushButton::clicked, this, [this] { btnCancelClick(); });

    auto* kinds = new QVBoxLayout;
    for (QCheckBox* box : {cbTrack, cbWaypoint, cbRoute}) kinds->addWidget(box);
    kinds->addStretch();

    auto* offset = new QHBoxLayout;
    offset->setSpacing(0);
    offset->addWidget(edtTimeZoneOffset);
    offset->addWidget(udTimeZoneOffset);
    edtTimeZoneOffset->setFixedWidth(60);

    auto* fields = new QGridLayout;
    fields->addWidget(stMapDatum, 0, 0);
    fields->addWidget(cbMapDatum, 0, 1);
    fields->addWidget(stCommPort, 1, 0);
    fields->addWidget(cbCommPort, 1, 1, Qt::AlignLeft);
    fields->addWidget(stTimeZoneOffset, 2, 0);
    fields->addLayout(offset, 2, 1, Qt::AlignLeft);
    fields->setColumnStretch(1, 1);

    auto* buttons = new QVBoxLayout;
    buttons->addWidget(btnOK);
    buttons->addWidget(btnCancel);
    buttons->addStretch();

    auto* layout = new QHBoxLayout(this);
    layout->addLayout(kinds);
    layout->addLayout(fields, 1);
    layout->addLayout(buttons);
    resize(437, 165);

    // Must come last: it writes to the labels and lists created above.
    FormCreate();
}

TfrmTransferControl::~TfrmTransferControl() = default;

void TfrmTransferControl::FormCreate() {
    // The captions must be set before the accessible name below is copied from the offset label.
    // These widgets belong to a layout, so ApplyCaptions leaves their sizes to it.
    ApplyCaptions(this, kCaptions);
    stMapDatum->setBuddy(cbMapDatum);
    stCommPort->setBuddy(cbCommPort);
    stTimeZoneOffset->setBuddy(edtTimeZoneOffset);
    // The arrows beside the offset step it: they go by the offset's name too.
    udTimeZoneOffset->setAccessibleName(stTimeZoneOffset->text());
    cbMapDatum->clear();
    const int count = std::min(zelnik_.GetDatumCount(), kMaxDatums);
    // An entry's place in the list is the control's datum number, which btnOKClick hands back to
    // SelectDatum; sorting the list would select wrong datums. A count of zero or less leaves it
    // empty.
    for (int i = 0; i < count; ++i)
        cbMapDatum->addItem(QString::fromStdU16String(zelnik_.GetEntryDatumName(i)));
    cbMapDatum->setCurrentIndex(zelnik_.GetSelectedDatumNumber());
}

// The data pointer is only borrowed: it must stay valid until the dialog closes, because an upload
// reads it in btnOKClick.
void TfrmTransferControl::SetTransfer(QWidget* window, const PlorixFile* data, bool download) {
    FTargetWindow = window;
    FTargetData = data;
    FDownload = download;
    setWindowTitle(download ? "Download" : "Upload");
    for (QWidget* w :
         {static_cast<QWidget*>(stTimeZoneOffset), static_cast<QWidget*>(edtTimeZoneOffset),
          static_cast<QWidget*>(udTimeZoneOffset)})
        w->setEnabled(download);
}

void TfrmTransferControl::CenterOverChild(QWidget* window) {
    CenterOverWindow(this, window);
}

void TfrmTransferControl::showEvent(QShowEvent* event) {
    FormShow();
    QDialog::showEvent(event);
}

void TfrmTransferControl::FormShow() {
    const int32_t port = settings_.GetCommPort();
    // A stored port without an entry shows as no selection (-1), which btnOKClick resolves with
    // its fallbacks.
    cbCommPort->setCurrentIndex(port >= 0 && port < cbCommPort->count() ? port : -1);
    // The datum the control uses: a choice left with Cancel did not change it.
    cbMapDatum->setCurrentIndex(zelnik_.GetSelectedDatumNumber());

    const int32_t bias = PlorixFile::DefaultTimeZone();
    {
        // Keeps setValue from writing whole hours into the edit through valueChanged; the exact
        // text is set just after.
        const QSignalBlocker quiet(udTimeZoneOffset);
        // The integer division drops the fraction: a bias of -19800 seconds gives -5 here, while
        // the edit shows -5.5.
        udTimeZoneOffset->setValue(bias / 3600);
    }
    edtTimeZoneOffset->setText(QString::fromStdString(FloatToStr(bias / 3600.0)));
    // The dialog is reused, so the focus is put back on the harmless button at each showing.
    btnCancel->setFocus();
}

int32_t TfrmTransferControl::TimeZoneOffset() const {
    return TimeZoneOffsetSeconds(edtTimeZoneOffset->text().toStdString());
}

void TfrmTransferControl::btnOKClick() {
    // No port chosen keeps the stored one (or the control's) instead of becoming USB.
    auto listed = [this](int port) { return port >= 0 && port < cbCommPort->count(); };
    const int index = cbCommPort->currentIndex();
    if (listed(index))
        port_ = static_cast<int16_t>(index);
    else if (listed(settings_.GetCommPort()))
        port_ = static_cast<int16_t>(settings_.GetCommPort());
    else
        port_ = zelnik_.GetCommPort();

    // The datum takes effect here, not while the list is browsed: Cancel leaves it alone.
    const int datum = cbMapDatum->currentIndex();
    // An empty list or no selection gives -1: the stored name, the control's datum and the UTM
    // ellipsoid then all stay as they were.
    if (datum >= 0) {
        settings_.SetDatumName(QStringToSjis(cbMapDatum->currentText()));
        zelnik_.SelectDatum(datum);
        // The deltas are asked for after SelectDatum so that they belong to the datum just chosen.
        SetUTMEllipsoid(zelnik_.GetMapDatumDeltaA(), zelnik_.GetMapDatumDeltaF());
    }

    // The port has to be set before the product is read, so that the question goes to the chosen
    // one.
    zelnik_.SetCommPort(port_);
    // The id starts at -1, and still finding -1 after the call means that no receiver was
    // identified.
    int32_t id = -1, version = 0;
    zelnik_.ReadProductID(id, version);
    if (id == -1) {
        ShowErrorMessage(zelnik_.GetErrorCode() == kReceiverDenied ? ERR_CANT_OPEN_PORT
                                                                   : ERR_NO_RESPONSE);
        // The datum and port applied above are not rolled back, although the result is the same as
        // for Cancel.
        done(kResultCancel);
        return;
    }
    // Copying comes after identification, so a silent receiver leaves the control's stores
    // untouched. Kinds left unticked are not loaded or emptied here.
    if (!FDownload && FTargetData) {
        const PlorixFile& data = *FTargetData;
        if (cbTrack->isChecked()) LoadTracksIntoControl(data, zelnik_);
        if (cbWaypoint->isChecked()) LoadWaypointsIntoControl(data, zelnik_);
        if (cbRoute->isChecked()) LoadRoutesIntoControl(data, zelnik_);
    }
    done(kResultOK);
}

void TfrmTransferControl::btnCancelClick() {
    done(kResultCancel);
}

void TfrmTransferControl::reject() {
    done(kResultCancel);
}
