/*
 * Builds a fixed-size dialog at pixel positions and turns each way of closing it into one of two
 * result codes. The value labels start empty and are reachable through public members, since
 * nothing here fills them. OK's click ends the dialog directly, while Esc is caught on the button
 * by an event filter or, from elsewhere, through the reject override.
 */
#include "app/transfer/ModelID.h"

#include <QFrame>
#include <QKeyEvent>
#include <QLabel>
#include <QPushButton>

namespace {

QLabel* NewLabel(QWidget* parent, const char* name, QRect place, const QString& text = {},
                 bool sunken = false) {
    auto* label = new QLabel(text, parent);
    label->setObjectName(name);
    label->setGeometry(place);
    // The sunken labels hold values rather than captions, so their text can be selected with the
    // mouse for copying.
    if (sunken) {
        label->setFrameStyle(QFrame::Panel | QFrame::Sunken);
        label->setTextInteractionFlags(Qt::TextSelectableByMouse);
    }
    return label;
}

}  // namespace

TfrmModelID::TfrmModelID(QWidget* parent)
    : QDialog(parent, Qt::Dialog | Qt::WindowTitleHint | Qt::WindowSystemMenuHint |
                          Qt::WindowCloseButtonHint) {
    setObjectName("frmModelID");
    setWindowTitle("GPS Model Description");
    setFixedSize(432, 125);
    Label1 = NewLabel(this, "Label1", {12, 12, 80, 20}, "Model ID");
    Label2 = NewLabel(this, "Label2", {12, 40, 80, 20}, "Version");
    Label3 = NewLabel(this, "Label3", {12, 68, 80, 20}, "Description");
    stModelID = NewLabel(this, "stModelID", {100, 12, 100, 22}, {}, true);
    stVersion = NewLabel(this, "stVersion", {100, 40, 100, 22}, {}, true);
    stDescription = NewLabel(this, "stDescription", {100, 68, 320, 22}, {}, true);
    Label1->setBuddy(stModelID);
    Label2->setBuddy(stVersion);
    Label3->setBuddy(stDescription);
    btnOK = new QPushButton("OK", this);
    btnOK->setObjectName("btnOK");
    btnOK->setGeometry(330, 20, 90, 30);
    btnOK->setDefault(true);
    // A focused button receives key presses before the dialog does, so the filter is needed to see
    // Esc there first.
    btnOK->installEventFilter(this);
    connect(btnOK, &QPushButton::clicked, this, [this] { done(kResultOK); });
}

TfrmModelID::~TfrmModelID() = default;

bool TfrmModelID::btnOKKeyPress(int key) {
    if (key != Qt::Key_Escape) return false;
    done(kResultCancel);
    return true;
}

// Without this override QDialog would finish with 0, which is neither of the two result codes.
void TfrmModelID::reject() {
    done(kResultCancel);
}

// Returning true consumes Esc, so the dialog does not handle the same key press again; other
// events go on to the base class.
bool TfrmModelID::eventFilter(QObject* watched, QEvent* event) {
    if (watched == btnOK && event->type() == QEvent::KeyPress &&
        btnOKKeyPress(static_cast<QKeyEvent*>(event)->key()))
        return true;
    return QDialog::eventFilter(watched, event);
}
