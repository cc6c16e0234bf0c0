/*
 * Builds a fixed-size about dialog once and fills in its texts each time it is shown. The
 * constructor places mostly empty labels; showEvent calls FormShow, which loads the icon, asks the
 * control for its version and fits the labels to their text. The button ends the dialog with
 * kResultOK, while Esc and the close box end it with kResultCancel.
 */
#include "app/dialogs/AboutBox.h"

#include <QFrame>
#include <QKeyEvent>
#include <QLabel>
#include <QPixmap>
#include <QPushButton>

#include "app/host/ZelnikHost.h"
#include "app/resources/Pictures.h"
#include "app/ui/AutoSize.h"

namespace {

constexpr QSize kClient(273, 151);
constexpr char kIconResource[] = ":/resources/PLORIX_ICON.bmp";

// The parent owns the label, and `place` is relative to that parent, here the panel.
QLabel* NewLabel(QWidget* parent, const char* name, QRect place, const QString& text = {}) {
    auto* label = new QLabel(text, parent);
    label->setObjectName(name);
    label->setGeometry(place);
    return label;
}

}  // namespace

// The cast makes a negative version print as its bit pattern, so -1 gives FFFFFFFF; short values
// are padded, so 0x123 gives 00000123.
QString ZelnikVersionText(int32_t version) {
    return QString::asprintf("%08X", static_cast<uint32_t>(version));
}

TAboutBox::TAboutBox(TZelnik* zelnik, QWidget* parent)
    : QDialog(parent, Qt::Dialog | Qt::WindowTitleHint | Qt::WindowSystemMenuHint |
                          Qt::WindowCloseButtonHint),
      zelnik_(zelnik) {
    setObjectName("AboutBox");
    setWindowTitle("About Plorix2");
    setFixedSize(kClient);
    QFont font;
    font.setFamilies({"Arial", "Liberation Sans", "Nimbus Sans"});
    // A size in pixels, not points, keeps the text in step with the pixel positions below at any
    // screen resolution.
    font.setPixelSize(11);
    setFont(font);
    QPalette black = palette();
    black.setColor(QPalette::WindowText, Qt::black);
    black.setColor(QPalette::ButtonText, Qt::black);
    setPalette(black);

    Panel1 = new QFrame(this);
    Panel1->setObjectName("Panel1");
    Panel1->setGeometry(7, 7, 258, 98);
    Panel1->setFrameStyle(QFrame::Panel | QFrame::Sunken);

    OKButton = new QPushButton("OK", this);
    OKButton->setObjectName("OKButton");
    OKButton->setGeometry(110, 115, 60, 30);
    OKButton->setDefault(true);
    OKButton->installEventFilter(this);
    connect(OKButton, &QPushButton::clicked, this, [this] { done(kResultOK); });

    // Places on the panel.
    ProgramIcon = NewLabel(Panel1, "ProgramIcon", {7, 7, 33, 33});
    ProgramIcon->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    ProductName = NewLabel(Panel1, "ProductName", {49, 24, 67, 14});
    Version = NewLabel(Panel1, "Version", {121, 24, 110, 14});
    Copyright = NewLabel(Panel1, "Copyright", {7, 73, 240, 14});
    lbZelnikVer = NewLabel(Panel1, "lbZelnikVer", {48, 48, 88, 14}, "Zelnik Version");
    stZelnikVer = NewLabel(Panel1, "stZelnikVer", {144, 48, 78, 18});
    stZelnikVer->setFrameStyle(QFrame::Panel | QFrame::Sunken);
    lbZelnikVer->setBuddy(stZelnikVer);
}

TAboutBox::~TAboutBox() = default;

void TAboutBox::FormShow() {
    // Must come before the icon is loaded, since a ":/" path is found only in resources already
    // registered.
    InitPictureResources();
    const QPixmap icon(kIconResource);  // a missing picture leaves the image empty
    if (icon.isNull())
        ProgramIcon->clear();
    else
        ProgramIcon->setPixmap(icon);
    ProductName->setText("Plorix2");
    Version->setText("Ver 1.27 2008/09/13");
    // Read at each showing, so a control that changes between showings is reported correctly;
    // without one the text is 00000000.
    stZelnikVer->setText(ZelnikVersionText(zelnik_ ? zelnik_->GetVersion() : 0));
    Copyright->setText("Copyright (C) 2008 Tavrel");
    for (QLabel* label : {ProductName, Version, Copyright, lbZelnikVer, stZelnikVer})
        GrowToText(label);
    // The button's event filter sees Esc only while the button has the focus.
    OKButton->setFocus();
}

bool TAboutBox::OKButtonKeyPress(int key) {
    if (key != Qt::Key_Escape) return false;
    done(kResultCancel);
    return true;
}

// QDialog routes Esc and the close box here, and its own version would end with 0 instead of
// kResultCancel.
void TAboutBox::reject() {
    done(kResultCancel);
}

void TAboutBox::showEvent(QShowEvent* event) {
    FormShow();
    QDialog::showEvent(event);
}

bool TAboutBox::eventFilter(QObject* watched, QEvent* event) {
    if (watched == OKButton && event->type() == QEvent::KeyPress &&
        OKButtonKeyPress(static_cast<QKeyEvent*>(event)->key()))
        return true;
    return QDialog::eventFilter(watched, event);
}
