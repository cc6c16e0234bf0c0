/*
 * Builds the preference dialog, fills it from the settings object it refers to, and writes the
 * user's choices back by different routes. FormCreate runs at the end of the constructor and
 * copies the settings into the controls. The mark and colour handlers write to the settings as
 * soon as a choice is made, while FormDestroy, called by the destructor, stores the coordinate
 * format and the speed. Pen widths and the port are never written here: RunPreferenceDialog
 * returns them to its caller. The settings object must therefore outlive the dialog.
 */
#include "app/dialogs/Preference.h"

#include <QColorDialog>
#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPixmap>
#include <QPushButton>
#include <QRadioButton>
#include <QSpinBox>
#include <QVBoxLayout>

#include "app/mark/VXTPositionMark.h"
#include "app/settings/VXTOption.h"
#include "app/ui/Captions.h"
#include "app/ui/ColorRef.h"
#include "app/ui/SjisText.h"

namespace {

// Captions of the form (Japanese) and the English texts that replace them on other systems.
constexpr Caption kCaptions[] = {
    {"gbTraceIcon", {"トレースアイコン", "Trace Icon"}},
    {"gbColor", {"トラック／ルート色", "Line Color"}},
    {"gbPenWidth", {"線幅", "Pen Width"}},
    {"lblTrackPenWidth", {"トラック", "Track"}},
    {"lblRoutePenWidth", {"ルート", "Route"}},
    {"gbCommPort", {"通信", "COMM"}},
    {"lbCommPort", {"ポート", "port"}},
    {"lbMaxBaudrate", {"最大速度", "max speed"}},
    {"gbWaypointColor", {"ウェイポイント色", "Waypoint Color"}},
    {"gbCoordFmt", {"座標形式", "Coord Fmt"}},
};

// A colour button. Auto-default is off because a focused auto-default button would take Enter in a
// dialog; this way Enter still reaches OK.
QPushButton* MakePanel(const char* name, QWidget* parent) {
    auto* panel = new QPushButton(parent);
    panel->setObjectName(name);
    panel->setFixedSize(41, 25);
    panel->setFlat(true);
    panel->setAutoFillBackground(true);
    panel->setAutoDefault(false);
    return panel;
}

// The edit returned through `edit` is the spin box's own child, so it lives and dies with the spin
// box. The range also limits values set by code: a stored width of 0 shows as 1, and 15 shows as
// 10.
QSpinBox* MakeUpDown(const char* name, const char* editName, QWidget* parent, QLineEdit*& edit) {
    auto* upDown = new QSpinBox(parent);
    upDown->setObjectName(name);
    upDown->setRange(1, 10);
    upDown->setWrapping(false);
    edit = upDown->findChild<QLineEdit*>();
    edit->setObjectName(editName);
    return upDown;
}

}  // namespace

// Paints through a style sheet and keeps the number itself in the "colorRef" property. For example
// 0x000000FF is pure red and gives the style colour #ff0000.
void ShowPanelColor(QPushButton* panel, int ref) {
    const QColor color = ColorFromRef(static_cast<uint32_t>(ref));
    panel->setStyleSheet(
        QStringLiteral("QPushButton { background-color: %1; border: 1px solid #808080; }")
            .arg(color.name()));
    panel->setProperty("colorRef", ref);
}

TfrmPreference::TfrmPreference(VXTOption& settings, QWidget* owner)
    : QDialog(owner), settings_(settings) {
    setObjectName("frmPreference");
    setWindowTitle("Preference");
    setWindowFlags(Qt::Dialog | Qt::WindowTitleHint | Qt::WindowSystemMenuHint |
                   Qt::WindowCloseButtonHint);

    gbTraceIcon = new QGroupBox(this);
    imgTraceMark = new QLabel(gbTraceIcon);
    imgTraceMark->setObjectName("imgTraceMark");
    imgTraceMark->setFixedSize(34, 33);
    imgTraceMark->setAlignment(Qt::AlignCenter);
    cbTraceMark = new QComboBox(gbTraceIcon);
    cbTraceMark->setObjectName("cbTraceMark");
    for (std::string_view name : VXTPositionMark::kMarkNames)
        cbTraceMark->addItem(QString::fromLatin1(name.data(), static_cast<int>(name.size())));
    auto* traceLayout = new QHBoxLayout(gbTraceIcon);
    traceLayout->addWidget(imgTraceMark);
    traceLayout->addWidget(cbTraceMark, 1);

    gbColor = new QGroupBox(this);
    auto* colorLayout = new QGridLayout(gbColor);
    // Four colours a row, each with its number under it, so that a number belongs to one colour.
    for (int i = 0; i < 8; ++i) {
        Label[i] = new QLabel(QString::number(i + 1), gbColor);
        Label[i]->setObjectName(QStringLiteral("Label%1").arg(i + 1));
        Label[i]->setFont(QFont("Times New Roman", 12));
        pnlSelColor[i] =
            MakePanel(QStringLiteral("pnlSelColor%1").arg(i).toLatin1().constData(), gbColor);
        Label[i]->setBuddy(pnlSelColor[i]);
        // Each row of colours takes three grid rows: panels, numbers and a gap. For i = 5 this
        // gives row 5 / 4 * 3 = 3 and column 1, with the number in row 4; row 2 stays empty as the
        // gap.
        const int row = i / 4 * 3, col = i % 4;
        colorLayout->addWidget(pnlSelColor[i], row, col, Qt::AlignHCenter);
        colorLayout->addWidget(Label[i], row + 1, col, Qt::AlignHCenter | Qt::AlignTop);
        // Captures i by value, so each button keeps its own index after the loop has ended.
        connect(pnlSelColor[i], &QPushButton::clicked, this,
                [this, i] { pnlSelColor0Click(pnlSelColor[i]); });
    }
    // A number close under its colour, the second row of colours well apart from it.
    colorLayout->setVerticalSpacing(0);
    colorLayout->setRowMinimumHeight(2, 12);

    gbPenWidth = new QGroupBox(this);
    lblTrackPenWidth = new QLabel(gbPenWidth);
    lblRoutePenWidth = new QLabel(gbPenWidth);
    udTrackPenWidth =
        MakeUpDown("udTrackPenWidth", "edtTrackPenWidth", gbPenWidth, edtTrackPenWidth);
    udRoutePenWidth =
        MakeUpDown("udRoutePenWidth", "edtRoutePenWidth", gbPenWidth, edtRoutePenWidth);
    lblTrackPenWidth->setBuddy(udTrackPenWidth);
    lblRoutePenWidth->setBuddy(udRoutePenWidth);
    auto* penLayout = new QGridLayout(gbPenWidth);
    penLayout->addWidget(lblTrackPenWidth, 0, 0);
    penLayout->addWidget(udTrackPenWidth, 0, 1);
    penLayout->addWidget(lblRoutePenWidth, 1, 0);
    penLayout->addWidget(udRoutePenWidth, 1, 1);

    gbCommPort = new QGroupBox(this);
    lbCommPort = new QLabel(gbCommPort);
    cbCommPort = new QComboBox(gbCommPort);
    cbCommPort->setObjectName("cbCommPort");
    // The position in this list is the value that CommPort holds and that the dialog's answer
    // returns, so the order of the names matters.
    for (std::string_view name : VXTOption::kCommPortNames)
        cbCommPort->addItem(QString::fromLatin1(name.data(), static_cast<int>(name.size())));
    lbMaxBaudrate = new QLabel(gbCommPort);
    cbMaxBaudrate = new QComboBox(gbCommPort);
    cbMaxBaudrate->setObjectName("cbMaxBaudrate");
    for (int32_t rate : VXTOption::kMaxBaudrates) cbMaxBaudrate->addItem(QString::number(rate));
    lbCommPort->setBuddy(cbCommPort);
    lbMaxBaudrate->setBuddy(cbMaxBaudrate);
    auto* portLayout = new QGridLayout(gbCommPort);
    portLayout->addWidget(lbCommPort, 0, 0);
    portLayout->addWidget(cbCommPort, 0, 1);
    portLayout->addWidget(lbMaxBaudrate, 1, 0);
    portLayout->addWidget(cbMaxBaudrate, 1, 1);

    gbWaypointColor = new QGroupBox(this);
    pnlWptColor = MakePanel("pnlWptColor", gbWaypointColor);
    auto* wptLayout = new QHBoxLayout(gbWaypointColor);
    wptLayout->addWidget(pnlWptColor);
    wptLayout->addStretch();
    connect(pnlWptColor, &QPushButton::clicked, this, [this] { pnlWptColorClick(); });

    gbCoordFmt = new QGroupBox(this);
    // Radio buttons that share a parent exclude each other, so at most one of the four is checked
    // when FormDestroy reads them.
    rbDeg = new QRadioButton("Degree", gbCoordFmt);
    rbDM = new QRadioButton("DM", gbCoordFmt);
    rbDMS = new QRadioButton("DMS", gbCoordFmt);
    rbUTM = new QRadioButton("UTM", gbCoordFmt);
    auto* fmtLayout = new QVBoxLayout(gbCoordFmt);
    for (auto [button, name] : {std::pair{rbDeg, "rbDeg"}, std::pair{rbDM, "rbDM"},
                                std::pair{rbDMS, "rbDMS"}, std::pair{rbUTM, "rbUTM"}}) {
        button->setObjectName(name);
        fmtLayout->addWidget(button);
    }
    fmtLayout->addStretch();

    btnOK = new QPushButton("OK", this);
    btnOK->setObjectName("btnOK");
    btnOK->setDefault(true);
    connect(btnOK, &QPushButton::clicked, this, [this] { done(kResultOK); });

    ColorDialog1 = new QColorDialog(Qt::black, this);
    ColorDialog1->setObjectName("ColorDialog1");
    // The same picker on every desktop, and one that tests can answer.
    ColorDialog1->setOption(QColorDialog::DontUseNativeDialog);

    // These names are the keys of kCaptions, so they have to be set before FormCreate applies the
    // captions.
    gbTraceIcon->setObjectName("gbTraceIcon");
    gbColor->setObjectName("gbColor");
    gbPenWidth->setObjectName("gbPenWidth");
    lblTrackPenWidth->setObjectName("lblTrackPenWidth");
    lblRoutePenWidth->setObjectName("lblRoutePenWidth");
    gbCommPort->setObjectName("gbCommPort");
    lbCommPort->setObjectName("lbCommPort");
    lbMaxBaudrate->setObjectName("lbMaxBaudrate");
    gbWaypointColor->setObjectName("gbWaypointColor");
    gbCoordFmt->setObjectName("gbCoordFmt");

    auto* grid = new QGridLayout(this);
    grid->addWidget(gbColor, 0, 0, 1, 2);
    grid->addWidget(gbTraceIcon, 1, 0);
    grid->addWidget(gbWaypointColor, 1, 1);
    grid->addWidget(gbPenWidth, 2, 0);
    grid->addWidget(gbCommPort, 2, 1);
    grid->addWidget(gbCoordFmt, 0, 2, 3, 1);
    grid->addWidget(btnOK, 3, 2, Qt::AlignRight);

    // The activated signal comes only from a choice by the user, not from setCurrentIndex. Filling
    // the form therefore leaves the stored mark alone, even when its name is not in the list.
    connect(cbTraceMark, &QComboBox::activated, this, [this] { cbTraceMarkChange(); });
    FormCreate();
}

// The child widgets are deleted by the base class destructor, after this body, so FormDestroy can
// still read the radio buttons and the speed list.
TfrmPreference::~TfrmPreference() {
    FormDestroy();
}

void TfrmPreference::FormCreate() {
    // Must come before the accessible names below, which copy the group box titles set here.
    ApplyCaptions(this, kCaptions);
    // Alone in their boxes: the box's title names them.
    cbTraceMark->setAccessibleName(gbTraceIcon->title());
    pnlWptColor->setAccessibleName(gbWaypointColor->title());

    VXTOption& options = settings_;
    const QString traceMark = SjisToQString(options.TraceMark);
    ShowTraceMark(traceMark);
    // An exact, case-sensitive match, or no selection.
    cbTraceMark->setCurrentIndex(
        cbTraceMark->findText(traceMark, Qt::MatchExactly | Qt::MatchCaseSensitive));
    udTrackPenWidth->setValue(options.PenWidth);
    udRoutePenWidth->setValue(options.RoutePenWidth);
    // A port outside 0 to 8 selects nothing. Unless the user then picks one, the dialog's answer
    // carries -1 as the port index.
    cbCommPort->setCurrentIndex(options.CommPort >= 0 && options.CommPort <= 8 ? options.CommPort
                                                                               : -1);
    // An unlisted speed makes findText return -1, which leaves the current text empty, so the
    // number conversion in FormDestroy fails.
    cbMaxBaudrate->setCurrentIndex(cbMaxBaudrate->findText(QString::number(options.MaxBaudrate)));
    ShowPanelColor(pnlWptColor, options.WaypointColor);
    for (int i = 0; i < 8; ++i) ShowPanelColor(pnlSelColor[i], options.PenColor[i]);
    // These codes must agree with the ones FormDestroy writes. Any value other than 1, 2 or 4
    // shows as DMS, so a stored 0 is saved as 3 when the dialog goes, unless the user picks
    // another format.
    switch (options.TextCoordinateFormat) {
        case 4:
            rbUTM->setChecked(true);
            break;
        case 1:
            rbDeg->setChecked(true);
            break;
        case 2:
            rbDM->setChecked(true);
            break;
        default:
            rbDMS->setChecked(true);
    }
}

void TfrmPreference::FormDestroy() {
    VXTOption& options = settings_;
    options.TextCoordinateFormat = rbUTM->isChecked()   ? 4
                                   : rbDeg->isChecked() ? 1
                                   : rbDM->isChecked()  ? 2
                                                        : 3;
    // A speed that is not one of the list (none selected) keeps the stored one.
    bool ok = false;
    const int rate = cbMaxBaudrate->currentText().toInt(&ok);
    if (ok && VXTOption::IsListedBaudrate(rate)) options.MaxBaudrate = rate;
}

// A mark whose image can't be loaded clears the preview, so the picture of the previous mark does
// not stay beside the new name.
void TfrmPreference::ShowTraceMark(const QString& name) {
    const QImage frame = VXTPositionMark::LoadFrame(name.toStdString(), 0);
    imgTraceMark->setPixmap(frame.isNull() ? QPixmap() : QPixmap::fromImage(frame));
}

void TfrmPreference::cbTraceMarkChange() {
    const QString name = cbTraceMark->currentText();
    ShowTraceMark(name);
    settings_.SetTraceMark(QStringToSjis(name));
}

// Callers may use `chosen` only after true; on a cancelled dialog it is left as it was. All the
// colour panels share the one dialog object.
bool TfrmPreference::PickColor(QColor& chosen) {
    // Opens with the colour chosen last in it (black the first time).
    if (ColorDialog1->exec() != QDialog::Accepted) return false;
    chosen = ColorDialog1->selectedColor();
    return chosen.isValid();
}

// Finds the panel's index by comparing pointers, and that index also selects the pen colour: the
// panel at index 5 sets PenColor[5]. A cancelled picker changes neither the panel nor the
// settings.
void TfrmPreference::pnlSelColor0Click(QPushButton* sender) {
    QColor chosen;
    if (!PickColor(chosen)) return;
    int index = 0;
    for (int i = 0; i < 8; ++i)
        if (pnlSelColor[i] == sender) index = i;
    const auto ref = static_cast<int32_t>(RefFromColor(chosen));
    ShowPanelColor(pnlSelColor[index], ref);
    settings_.PenColor[index] = ref;
}

void TfrmPreference::pnlWptColorClick() {
    QColor chosen;
    if (!PickColor(chosen)) return;
    const auto ref = static_cast<int32_t>(RefFromColor(chosen));
    ShowPanelColor(pnlWptColor, ref);
    settings_.WaypointColor = ref;
}

// Ends with 2 instead of QDialog's 0. A mark or colour already chosen stays in the settings, since
// nothing here restores the old values.
void TfrmPreference::reject() {
    done(kResultCancel);
}

// The answer is filled whatever the result, so the caller has to check `result` before using the
// other values. They are copied while the dialog still exists. The local dialog is destroyed on
// return, so the coordinate format and speed are already stored when the caller continues.
PreferenceAnswer RunPreferenceDialog(QWidget* owner, VXTOption& settings) {
    TfrmPreference dialog(settings, owner);
    PreferenceAnswer answer;
    answer.result = dialog.exec();
    answer.trackPenWidth = dialog.edtTrackPenWidth->text();
    answer.routePenWidth = dialog.edtRoutePenWidth->text();
    answer.commPortIndex = dialog.cbCommPort->currentIndex();
    return answer;
}
