/*
 * Builds the altitude dialog and turns the user's choices into drawings on one shared picture. A
 * change of track, leg or axis, Enter in an edge box, showing and resizing all lead to DrawChart,
 * which passes the picture, the scaler FAlt and the current choice to the chart. The y range goes
 * from SetRanges or the edge boxes into the scaler, while the x range comes back from each drawing
 * and ends up in the two labels. Code that sets several controls at once blocks their signals, so
 * that no half-made choice is drawn.
 */
#include "app/altitude/AltView.h"

#include <QCheckBox>
#include <QComboBox>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QSpinBox>
#include <QToolBar>

#include "CommonLib/PlorixFile.h"
#include "app/altitude/AltChart.h"
#include "app/altitude/AltViewText.h"
#include "app/altitude/ChartImage.h"
#include "app/settings/VXTOption.h"
#include "app/ui/Hint.h"
#include "app/ui/MessageSink.h"
#include "app/ui/UiText.h"
#include "platform/CodePage.h"

namespace {

// The texts of this form.
constexpr UiText kForm = {"Altitude", "Altitude"};
constexpr UiText kYUnit = {"[m]", "[m]"};
constexpr UiText kAllTracks = {"All Tracks", "All Tracks"};
constexpr UiText kXTime = {"横軸時間", "Time Base"};
constexpr UiText kTrackHint = {"トラックの選択", "Choose Track"};
constexpr UiText kLegHint = {"レグの選択", "Choose Leg"};
constexpr UiText kEdgeHint = {"値を変更してEnter", "Change the value and press Enter"};
// What a screen reader calls the two edge boxes (their hint says how to use them).
constexpr UiText kTopName = {"上端の高度", "Top altitude"};
constexpr UiText kBottomName = {"下端の高度", "Bottom altitude"};
constexpr UiText kNotANumber = {"「%1」は数値ではありません。",
                                "\"%1\" is not a number."};  // %1: the text

// Aqua is the resting colour of the edge boxes; lime marks one that has had a key press since its
// own last Enter.
const QColor kAqua(0, 255, 255);
const QColor kLime(0, 255, 0);
constexpr int kEdgeBoxWidth = 64;

// Sets two roles for the background and two for the text because the callers pass different
// widgets: a line edit paints with Base and Text, a label with Window and WindowText. The black
// text stays readable on both colours whatever the desktop theme.
void SetBoxColour(QWidget* box, const QColor& colour) {
    QPalette palette = box->palette();
    palette.setColor(QPalette::Base, colour);
    palette.setColor(QPalette::Window, colour);
    palette.setColor(QPalette::Text, Qt::black);
    palette.setColor(QPalette::WindowText, Qt::black);
    box->setPalette(palette);
}

QString NumberText(double value) {
    return QString::fromStdString(altview::NumberText(value));
}

// The up-down with the leg number's edit as its own text field: the edit shows the number, the
// arrows step it.
class LegUpDown : public QSpinBox {
  public:
    explicit LegUpDown(QWidget* parent) : QSpinBox(parent) {}
    // lineEdit() is protected in the spin box base class, so a subclass is needed to hand the edit
    // out.
    QLineEdit* Edit() const { return lineEdit(); }
};

}  // namespace

TfrmAltView::TfrmAltView(const VXTOption& settings, QWidget* parent)
    : QDialog(parent), settings_(settings) {
    setObjectName("frmAltView");
    setWindowTitle(TextOf(kForm));
    // The dialog is still hidden, so Qt holds the resize event back until it is shown. FormResize,
    // which needs all the children and FAlt, therefore does not run during construction.
    resize(640, 400);

    ToolBar1 = new QToolBar(this);
    ToolBar1->setObjectName("ToolBar1");
    cbSelTrack = new QComboBox(ToolBar1);
    cbSelTrack->setObjectName("cbSelTrack");
    SetHint(cbSelTrack, TextOf(kTrackHint));
    cbSelTrack->setMinimumContentsLength(16);
    cbSelTrack->setSizeAdjustPolicy(QComboBox::AdjustToMinimumContentsLengthWithIcon);
    auto* upDown = new LegUpDown(ToolBar1);
    udSelSegment = upDown;
    udSelSegment->setObjectName("udSelSegment");
    // Leg 0 stands for all legs and is the only choice until a single track is chosen.
    udSelSegment->setRange(0, 0);
    SetHint(udSelSegment, TextOf(kLegHint));
    cbSelSegment = upDown->Edit();
    cbSelSegment->setObjectName("cbSelSegment");
    cbSelSegment->setReadOnly(true);
    cbSelSegment->setText("0");
    SetHint(cbSelSegment, TextOf(kLegHint));
    cbXTime = new QCheckBox(ToolBar1);
    cbXTime->setObjectName("cbXTime");
    ToolBar1->addWidget(cbSelTrack);
    ToolBar1->addWidget(udSelSegment);
    ToolBar1->addWidget(cbXTime);

    imgAltView = new ChartImage(this);
    imgAltView->setObjectName("imgAltView");
    lbYUnit = new QLabel(TextOf(kYUnit), this);
    lbYUnit->setObjectName("lbYUnit");
    stLeft = new QLabel(this);
    stLeft->setObjectName("stLeft");
    stRight = new QLabel(this);
    stRight->setObjectName("stRight");
    for (QLabel* label : {stLeft, stRight}) {
        // A label does not paint its Window colour by itself; without this the aqua would not
        // show.
        label->setAutoFillBackground(true);
        SetBoxColour(label, kAqua);
    }
    edtTop = new QLineEdit(this);
    edtTop->setObjectName("edtTop");
    edtBottom = new QLineEdit(this);
    edtBottom->setObjectName("edtBottom");
    for (QLineEdit* box : {edtTop, edtBottom}) {
        SetHint(box, TextOf(kEdgeHint));
        SetBoxColour(box, kAqua);
        box->installEventFilter(this);
    }
    edtTop->setAccessibleName(TextOf(kTopName));
    edtBottom->setAccessibleName(TextOf(kBottomName));

    // DrawChart dereferences FAlt, which FormCreate makes only after these connections. Nothing in
    // between may change the value of one of these controls.
    connect(cbSelTrack, &QComboBox::currentIndexChanged, this, [this] { cbSelTrackChange(); });
    connect(udSelSegment, &QSpinBox::valueChanged, this, [this] { cbSelSegmentChange(); });
    connect(cbXTime, &QCheckBox::toggled, this, [this] { cbXTimeClick(); });
    FormCreate();
}

// FormDestroy: the scaler goes with FAlt.
TfrmAltView::~TfrmAltView() = default;

void TfrmAltView::FormCreate() {
    cbXTime->setText(TextOf(kXTime));
    FAlt = std::make_unique<Alt>();
}

const QImage& TfrmAltView::Picture() const {
    return imgAltView->Picture;
}

void TfrmAltView::LoadTracks(PlorixFile* data) {
    if (!data) return;
    FData = data;
    // Clearing and filling the list moves its current index, and each move would otherwise draw
    // with a partly filled list. Nothing is drawn here at all; the picture follows when the form
    // is shown.
    const QSignalBlocker blockTracks(cbSelTrack);
    const QSignalBlocker blockLegs(udSelSegment);
    cbSelTrack->clear();
    cbSelTrack->addItem(TextOf(kAllTracks));
    // "All Tracks" takes item 0, so track t becomes item t + 1: track 2 is item 3.
    // cbSelTrackChange relies on this offset.
    for (int t = 0; t < data->trackCount; ++t) {
        char name[32] = {};
        data->GetTrackName(t, name, sizeof name);
        const std::u16string text = codepage::Cp932ToUtf16(name);
        cbSelTrack->addItem(QString::fromUtf16(text.data(), static_cast<qsizetype>(text.size())));
    }
    cbSelTrack->setCurrentIndex(0);
    // Lowering the maximum also pulls the current leg down to 0, quietly because the signals are
    // blocked.
    udSelSegment->setMaximum(0);
}

// Stores and shows the ranges without drawing. The x range holds only until the next successful
// drawing, which puts its own in the labels; the y range stays until Enter is pressed in an edge
// box or this is called again.
void TfrmAltView::SetRanges(double xMin, double xMax, double yMin, double yMax) {
    FAlt->SetXRange(xMin, xMax);
    ShowXRange(xMin, xMax);
    FAlt->SetYRange(yMin, yMax);
    edtTop->setText(NumberText(yMax));
    edtBottom->setText(NumberText(yMin));
}

// Takes metres or seconds since 1970, depending on FTimeAxis, so that flag has to match the range
// passed in. On the distance axis 12345 reads "12.345[km]".
void TfrmAltView::ShowXRange(double min, double max) {
    if (FTimeAxis) {
        const int32_t zone = FData ? FData->timeZone : 0;
        stLeft->setText(QString::fromStdString(altview::TimeLabel(min, zone)));
        stRight->setText(QString::fromStdString(altview::TimeLabel(max, zone)));
    } else {
        // Both edges in kilometres, so that the two labels read alike.
        stLeft->setText(QString::fromStdString(altview::DistanceLabel(min)));
        stRight->setText(QString::fromStdString(altview::DistanceLabel(max)));
    }
    stLeft->adjustSize();
    stRight->adjustSize();
    // The new text may have another width, so the label is set against the right edge again: 70
    // pixels wide in a 640 pixel form, it starts at 570.
    stRight->move(width() - stRight->width(), stRight->y());
}

void TfrmAltView::SizePicture() {
    // Allocates only when the size has changed. A new QImage has undefined contents, so ClearChart
    // must follow before the picture is shown.
    if (imgAltView->Picture.size() != imgAltView->size())
        imgAltView->Picture = QImage(imgAltView->size(), QImage::Format_RGB32);
}

void TfrmAltView::ClearChart() {
    // An image area without width or height gives a null picture, which has no pixels to fill.
    if (!imgAltView->Picture.isNull()) imgAltView->Picture.fill(Qt::black);
    imgAltView->update();
}

void TfrmAltView::DrawChart() {
    // The chart keeps references to the picture, the scaler and the pen colours, so it is made
    // anew for each drawing and does not outlive this call.
    AltChart chart(imgAltView->Picture, *FAlt, settings_.PenColor, font());
    const AltChartChoice choice{cbSelTrack->currentIndex(), udSelSegment->value(), FTimeAxis != 0};
    const std::optional<AltChartRange> range = chart.DrawChart(FData, choice);
    // With an empty y range the picture was not touched, so the labels keep their old range as
    // well.
    if (!range) return;
    ShowXRange(range->xMin, range->xMax);
    imgAltView->update();
}

// Qt can also send a show event when a minimised window is restored; the track and leg then go
// back to "all" too.
void TfrmAltView::showEvent(QShowEvent* event) {
    QDialog::showEvent(event);
    FormShow();
}

// The form is reused, so each showing starts with all tracks and all legs; the axis choice is
// kept. The blockers end with the inner block, and FormResize then draws once for the whole reset.
void TfrmAltView::FormShow() {
    {
        const QSignalBlocker blockTracks(cbSelTrack);
        const QSignalBlocker blockLegs(udSelSegment);
        cbSelTrack->setCurrentIndex(0);
        udSelSegment->setMaximum(0);
        udSelSegment->setValue(0);
    }
    FormResize();
}

void TfrmAltView::resizeEvent(QResizeEvent* event) {
    QDialog::resizeEvent(event);
    FormResize();
}

// Lays everything out by hand: the tool bar on top, a column of kEdgeBoxWidth at the left for the
// edge boxes and the unit, the x labels along the bottom, and the picture in what is left. In a
// form 640 wide the picture gets 640 - 64 = 576 pixels.
void TfrmAltView::FormResize() {
    const int w = width(), h = height();
    const int toolHeight = ToolBar1->sizeHint().height();
    ToolBar1->setGeometry(0, 0, w, toolHeight);
    const int boxHeight = edtTop->sizeHint().height();
    edtTop->setGeometry(0, toolHeight, kEdgeBoxWidth, boxHeight);
    lbYUnit->adjustSize();
    lbYUnit->move(0, toolHeight + boxHeight);
    // Two box heights above the lower edge leaves one box height free beneath it: with h = 400 and
    // a box of 22 it covers 356 to 378.
    edtBottom->setGeometry(0, h - 2 * boxHeight, kEdgeBoxWidth, boxHeight);
    stLeft->adjustSize();
    stRight->adjustSize();
    const int labelTop = h - stLeft->height();
    stLeft->move(edtBottom->width(), labelTop);
    stRight->move(w - stRight->width(), labelTop);
    imgAltView->setGeometry(edtTop->width(), toolHeight, std::max(0, w - edtTop->width()),
                            std::max(0, labelTop - toolHeight));
    // The order matters: the picture takes the widget's new size, is blackened, its size goes to
    // the scaler, and only then are the legs drawn. Drawing before SetSize would scale them to the
    // old size.
    SizePicture();
    ClearChart();
    FAlt->SetSize(imgAltView->Picture.width(), imgAltView->Picture.height());
    DrawChart();
}

void TfrmAltView::cbSelTrackChange() {
    const int item = cbSelTrack->currentIndex();
    {
        // A smaller maximum can change the leg, which would draw once here and again below.
        const QSignalBlocker block(udSelSegment);
        if (item <= 0) {
            udSelSegment->setMaximum(0);
            udSelSegment->setValue(0);
        } else if (FData) {
            // Leg numbers run from 1 to the track's segment count, with 0 for all. The leg is kept
            // when the new track has it and is otherwise cut to the maximum: leg 5 becomes 3 in a
            // track of three.
            udSelSegment->setMaximum(std::max(0, FData->GetTrackSegmentCount(item - 1)));
        }
    }
    DrawChart();
}

void TfrmAltView::cbSelSegmentChange() {
    DrawChart();
}

void TfrmAltView::cbXTimeClick() {
    // Set before drawing, because both the chart's choice and the labels read it.
    FTimeAxis = cbXTime->isChecked() ? 1 : 0;
    DrawChart();
}

bool TfrmAltView::eventFilter(QObject* watched, QEvent* event) {
    if (event->type() == QEvent::KeyPress && (watched == edtTop || watched == edtBottom)) {
        auto* box = static_cast<QLineEdit*>(watched);
        // Runs for every key, Enter included, so it must come before edtTopKeyPress, which sets
        // the box back to aqua.
        edtTopKeyDown(box);
        const int key = static_cast<QKeyEvent*>(event)->key();
        if (key == Qt::Key_Return || key == Qt::Key_Enter) {
            edtTopKeyPress(box);
            // Enter is used up here and reaches neither the box nor the dialog's own key handling.
            return true;
        }
    }
    return QDialog::eventFilter(watched, event);
}

void TfrmAltView::edtTopKeyDown(QLineEdit* box) {
    SetBoxColour(box, kLime);
}

// Enter in either box applies both. The texts are read completely before the scaler is touched, so
// one that is no number leaves the previous y range and picture in force.
void TfrmAltView::edtTopKeyPress(QLineEdit* box) {
    SetBoxColour(box, kAqua);
    double edges[2] = {};
    QLineEdit* boxes[2] = {edtTop, edtBottom};
    for (int k = 0; k < 2; ++k) {
        const std::optional<double> value = altview::ReadNumber(boxes[k]->text().toStdString());
        if (!value) {
            Message message;
            message.text = TextOf(kNotANumber).arg(boxes[k]->text());
            message.caption = windowTitle();
            message.kind = MessageKind::Warning;
            message.parent = this;
            ShowMessage(message);
            return;
        }
        edges[k] = *value;
    }
    // The array holds top then bottom, while SetYRange takes the minimum first: 500 over 100
    // becomes SetYRange(100, 500).
    FAlt->SetYRange(edges[1], edges[0]);
    DrawChart();
}
