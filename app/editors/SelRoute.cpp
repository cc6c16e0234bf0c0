/*
 * Asks for one route in a modal dialog. Pick builds the dialog, lets LoadRoutes fill the list,
 * runs it and turns the outcome into an index. That works because list positions and route indexes
 * are the same.
 */
#include "app/editors/SelRoute.h"

#include <QComboBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

#include "CommonLib/PlorixFile.h"
#include "app/ui/Captions.h"
#include "app/ui/SjisText.h"

TfrmSelRoute::TfrmSelRoute(QWidget* owner) : QDialog(owner) {
    setObjectName("frmSelRoute");
    setWindowTitle("Select Route");
    lblSelRoute = new QLabel(QString::fromUtf8("ルート選択"), this);
    lblSelRoute->setObjectName("lblSelRoute");
    cbSelRoute = new QComboBox(this);
    cbSelRoute->setObjectName("cbSelRoute");
    cbSelRoute->setMinimumContentsLength(24);
    btnOK = new QPushButton("OK", this);
    btnOK->setObjectName("btnOK");
    btnOK->setDefault(true);
    btnCancel = new QPushButton("Cancel", this);
    btnCancel->setObjectName("btnCancel");
    connect(btnOK, &QPushButton::clicked, this, [this] { done(kResultOK); });
    connect(btnCancel, &QPushButton::clicked, this, [this] { done(kResultCancel); });

    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(btnOK);
    buttons->addWidget(btnCancel);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(lblSelRoute);
    layout->addWidget(cbSelRoute);
    layout->addLayout(buttons);
    // Runs last, since it needs the controls to exist and to carry their object names.
    FormCreate();
}

std::optional<int> TfrmSelRoute::Pick(QWidget* owner, const PlorixFile& data) {
    TfrmSelRoute picker(owner);
    picker.LoadRoutes(&data);
    if (picker.exec() != kResultOK) return std::nullopt;
    const int chosen = picker.cbSelRoute->currentIndex();
    // With no routes the combo box has no current item, so OK gives -1, which stays distinct from
    // the empty result of Cancel.
    return chosen >= 0 && chosen < data.routeCount ? chosen : -1;
}

void TfrmSelRoute::FormCreate() {
    static constexpr Caption kCaptions[] = {{"lblSelRoute", {"ルート選択", "Select Route"}}};
    ApplyCaptions(this, kCaptions);
    lblSelRoute->setBuddy(cbSelRoute);
}

void TfrmSelRoute::LoadRoutes(const PlorixFile* data) {
    if (!data) return;
    cbSelRoute->clear();
    for (int r = 0; r < data->routeCount; ++r) {
        char name[128];
        data->GetRouteName(r, name, sizeof name);
        // Empty and repeated names get an entry too; leaving one out would shift every later
        // index.
        cbSelRoute->addItem(SjisToQString(name));
    }
    cbSelRoute->setCurrentIndex(data->routeCount > 0 ? 0 : -1);
}

// Esc and the close box come here. QDialog's own version would end with 0 instead of the 2 the
// Cancel button gives.
void TfrmSelRoute::reject() {
    done(kResultCancel);
}
