/*
 * Builds the waypoint entry dialog at fixed pixel positions and ends it with one of two result
 * codes. A table ties each label to its field, object name and bilingual text; the constructor
 * walks it to create the labels and again to link them, and FormCreate walks it to set the texts.
 * The protected constructor does all the building, and its shift leaves room for an additional row
 * above the latitude.
 */
#include "app/dialogs/InpWaypoint.h"

#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QValidator>

#include "app/ui/AutoSize.h"
#include "app/ui/UiText.h"

namespace {

// Takes every text, in upper case.
class UpperCaseValidator : public QValidator {
  public:
    using QValidator::QValidator;
    // Rewrites the text in place and accepts it, so the edit takes over the changed string: "ab1"
    // becomes "AB1". Nothing is refused, not even an empty text.
    State validate(QString& input, int&) const override {
        input = input.toUpper();
        return Acceptable;
    }
};

// Each label with the field it names.
struct LabelCaption {
    // Pointers to members rather than to widgets, so that one constant table serves every instance
    // of the dialog.
    QLabel* TfrmInpWaypoint::*label;
    QLineEdit* TfrmInpWaypoint::*field;
    const char* objectName;
    UiText text;
};
constexpr LabelCaption kCaptions[] = {
    {&TfrmInpWaypoint::lblWaypointID,
     &TfrmInpWaypoint::edtWaypointID,
     "lblWaypointID",
     {"ウェイポイント名", "Waypoint ID"}},
    {&TfrmInpWaypoint::lblComment,
     &TfrmInpWaypoint::edtComment,
     "lblComment",
     {"コメント", "Comment"}},
    {&TfrmInpWaypoint::lblLatitude,
     &TfrmInpWaypoint::edtLatitude,
     "lblLatitude",
     {"緯度", "Latitude"}},
    {&TfrmInpWaypoint::lblLongitude,
     &TfrmInpWaypoint::edtLongitude,
     "lblLongitude",
     {"経度", "Longitude"}},
    {&TfrmInpWaypoint::lblAltitude,
     &TfrmInpWaypoint::edtAltitude,
     "lblAltitude",
     {"高度", "Altitude"}},
    {&TfrmInpWaypoint::lblSymbol, &TfrmInpWaypoint::edtSymbol, "lblSymbol", {"アイコン", "Icon"}},
    {&TfrmInpWaypoint::lblDspl, &TfrmInpWaypoint::edtDspl, "lblDspl", {"表示オプション", "Dspl"}},
};
constexpr int kRowHeight = 26;

// Hands the widget back with its own type, so that creating, placing and storing it fit in one
// statement.
template <typename T>
T* Placed(T* widget, const char* name, int x, int y, int width) {
    widget->setObjectName(name);
    widget->setGeometry(x, y, width, kRowHeight);
    return widget;
}

}  // namespace

TfrmInpWaypoint::TfrmInpWaypoint(QWidget* owner) : TfrmInpWaypoint(owner, 0) {}

// A nonzero shift also selects the other object name, title and height. With 32 the latitude row
// starts at 72 + 32 = 104, which frees the row at 72. The height is one of two fixed values and
// does not follow the shift, so a different shift needs its own height.
TfrmInpWaypoint::TfrmInpWaypoint(QWidget* owner, int shift) : QDialog(owner) {
    setObjectName(shift ? "frmInpWaypointUTM" : "frmInpWaypoint");
    setWindowTitle(shift ? "Input Waypoint UTM" : "Input Waypoint");
    setWindowFlags(Qt::Dialog | Qt::WindowTitleHint | Qt::WindowSystemMenuHint |
                   Qt::WindowCloseButtonHint);
    setFixedSize(427, shift ? 311 : 277);
    QFont font = this->font();
    font.setPixelSize(16);
    setFont(font);

    // The labels must exist before the setGeometry calls below use them. Their buddies wait for
    // the second loop, because the fields are not created yet.
    for (const LabelCaption& caption : kCaptions) this->*caption.label = new QLabel(this);
    lblWaypointID->setObjectName("lblWaypointID");
    lblWaypointID->setGeometry(8, 8, 156, kRowHeight);
    edtWaypointID = Placed(new QLineEdit(this), "edtWaypointID", 168, 8, 233);
    edtWaypointID->setValidator(new UpperCaseValidator(edtWaypointID));
    lblComment->setGeometry(8, 40, 84, kRowHeight);
    edtComment = Placed(new QLineEdit(this), "edtComment", 96, 40, 305);
    const int y = 72 + shift;
    lblLatitude->setGeometry(8, y, 84, kRowHeight);
    edtLatitude = Placed(new QLineEdit(this), "edtLatitude", 96, y, 185);
    lblLongitude->setGeometry(8, y + 32, 84, kRowHeight);
    edtLongitude = Placed(new QLineEdit(this), "edtLongitude", 96, y + 32, 185);
    lblAltitude->setGeometry(8, y + 64, 84, kRowHeight);
    edtAltitude = Placed(new QLineEdit(this), "edtAltitude", 96, y + 64, 121);
    lblSymbol->setGeometry(8, y + 96, 84, kRowHeight);
    edtSymbol = Placed(new QLineEdit(this), "edtSymbol", 96, y + 96, 121);
    lblDspl->setGeometry(8, y + 128, 140, kRowHeight);
    edtDspl = Placed(new QLineEdit(this), "edtDspl", 152, y + 128, 65);
    btnOK = Placed(new QPushButton("OK", this), "btnOK", 304, 152 + shift, 97);
    btnCancel = Placed(new QPushButton(this), "btnCancel", 304, 200 + shift, 97);
    btnOK->setDefault(true);
    for (const LabelCaption& caption : kCaptions) {
        (this->*caption.label)->setObjectName(caption.objectName);
        (this->*caption.label)->setBuddy(this->*caption.field);
    }

    // Each call continues from the widget where the previous one ended, so the order of the calls
    // matters. Tab goes from the comment to the buttons and only then to the position fields.
    setTabOrder(edtWaypointID, edtComment);
    setTabOrder(edtComment, btnOK);
    setTabOrder(btnOK, btnCancel);
    setTabOrder(btnCancel, edtLatitude);
    setTabOrder(edtLatitude, edtLongitude);
    setTabOrder(edtLongitude, edtAltitude);
    setTabOrder(edtAltitude, edtSymbol);
    setTabOrder(edtSymbol, edtDspl);
    edtWaypointID->setFocus();

    connect(btnOK, &QPushButton::clicked, this, &TfrmInpWaypoint::btnOKClick);
    connect(btnCancel, &QPushButton::clicked, this, &TfrmInpWaypoint::btnCancelClick);
    // Comes last because it uses all the labels and btnCancel, already placed. A derived
    // constructor runs after it and can replace the texts set there.
    FormCreate();
}

void TfrmInpWaypoint::FormCreate() {
    static constexpr UiText kCancel = {"ｷｬﾝｾﾙ", "Cancel"};
    for (const LabelCaption& caption : kCaptions) {
        QLabel* label = this->*caption.label;
        label->setText(TextOf(caption.text));
        GrowToText(label);
    }
    btnCancel->setText(TextOf(kCancel));
    GrowToText(btnCancel);
}

void TfrmInpWaypoint::btnOKClick() {
    done(kResultOK);
}

void TfrmInpWaypoint::btnCancelClick() {
    done(kResultCancel);
}

// QDialog's own reject would end with 0, which matches neither result constant.
void TfrmInpWaypoint::reject() {
    done(kResultCancel);
}
