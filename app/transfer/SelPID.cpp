/*
 * Builds one radio button for each row of the model table and translates the checked button back
 * into that row's product id. The table, the button array and the named button members share one
 * order, and the caller reads the id after the dialog has closed with the OK result.
 */
#include "app/transfer/SelPID.h"

#include <QLabel>
#include <QPushButton>
#include <QRadioButton>

TfrmSelPID::TfrmSelPID(QWidget* parent)
    : QDialog(parent, Qt::Dialog | Qt::WindowTitleHint | Qt::WindowSystemMenuHint |
                          Qt::WindowCloseButtonHint) {
    setObjectName("frmSelPID");
    setWindowTitle("Select Product ID");
    setFixedSize(284, 242);
    Label1 = new QLabel("This GPS receiver is not supported.", this);
    Label1->setObjectName("Label1");
    Label1->setGeometry(16, 10, 260, 20);
    Label2 = new QLabel("Please Select.", this);
    Label2->setObjectName("Label2");
    Label2->setGeometry(16, 32, 260, 20);
    // Rows are 22 pixels apart: the sixth starts at 60 + 5 * 22 = 170 and ends at 190, just above
    // the push buttons at 200. A seventh would overlap them.
    for (size_t i = 0; i < kModels.size(); ++i) {
        auto* button = new QRadioButton(kModels[i].caption, this);
        button->setObjectName(kModels[i].name);
        button->setGeometry(40, 60 + int(i) * 22, 150, 20);
        buttons_[i] = button;
    }
    // Radio buttons with the same parent exclude each other, so checking one here means that a
    // choice exists from the start.
    buttons_[0]->setChecked(true);
    // These indexes follow the rows of kModels; reordering the table means reordering them too.
    rbGPS38 = buttons_[0];
    rbGPS12 = buttons_[1];
    rbGPS3 = buttons_[2];
    rbeTrex = buttons_[3];
    rbGPS76 = buttons_[4];
    rbGPSmap60Cx = buttons_[5];

    btnOK = new QPushButton("OK", this);
    btnOK->setObjectName("btnOK");
    btnOK->setGeometry(50, 200, 85, 30);
    btnOK->setDefault(true);
    btnCancel = new QPushButton("Cancel", this);
    btnCancel->setObjectName("btnCancel");
    btnCancel->setGeometry(150, 200, 85, 30);
    connect(btnOK, &QPushButton::clicked, this, [this] { btnOKClick(); });
    connect(btnCancel, &QPushButton::clicked, this, [this] { btnCancelClick(); });
}

TfrmSelPID::~TfrmSelPID() = default;

void TfrmSelPID::btnOKClick() {
    done(kResultOK);
}

void TfrmSelPID::btnCancelClick() {
    done(kResultCancel);
}

void TfrmSelPID::reject() {
    done(kResultCancel);
}

// With the third button checked, i is 2 and the answer is that row's id, 72.
int32_t TfrmSelPID::SelectedProductID() const {
    for (size_t i = 0; i < kModels.size(); ++i)
        if (buttons_[i]->isChecked()) return kModels[i].productId;
    return 0;
}
