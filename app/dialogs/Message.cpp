#include "app/dialogs/Message.h"

#include <QLabel>
#include <QPalette>
#include <QPushButton>

#include "app/ui/LineBreaks.h"

namespace {

// Client area of the 409 x 156 window.
constexpr QSize kClient(401, 129);

// The gothic face of Japanese systems first, then the one of our test command.
QFont GothicFont(int pixels) {
    QFont font;
    font.setFamilies({"MS PGothic", "IPAPGothic", "IPAGothic"});
    font.setPixelSize(pixels);
    return font;
}

}  // namespace

TfrmMessage::TfrmMessage(QWidget* parent)
    : QDialog(parent, Qt::Dialog | Qt::WindowTitleHint | Qt::WindowSystemMenuHint |
                          Qt::WindowCloseButtonHint) {
    setObjectName("frmMessage");
    setWindowTitle("Message");
    setFixedSize(kClient);
    setFont(GothicFont(12));
    QPalette red = palette();
    red.setColor(QPalette::Window, Qt::red);
    setPalette(red);
    setAutoFillBackground(true);

    stMsg1 = new QLabel(this);
    stMsg1->setObjectName("stMsg1");
    stMsg1->setGeometry(0, 8, 377, 65);
    stMsg1->setAlignment(Qt::AlignHCenter | Qt::AlignTop);
    // A long line breaks, as the platform's static text does; ShowText chooses the breaks.
    stMsg1->setWordWrap(true);
    stMsg1->setFont(GothicFont(19));

    bbOK = new QPushButton("OK", this);
    bbOK->setObjectName("bbOK");
    bbOK->setGeometry(153, 80, 75, 25);
    bbOK->setDefault(true);
    connect(bbOK, &QPushButton::clicked, this, &TfrmMessage::bbOKClick);
}

TfrmMessage::~TfrmMessage() = default;

void TfrmMessage::bbOKClick() {
    close();
}

void TfrmMessage::ShowText(const QString& text) {
    stMsg1->setText(BreakLines(text, stMsg1->fontMetrics(), stMsg1->contentsRect().width()));
    exec();
}
