// The preference command's side of the dialog: the dialog is shown by a runner (the dialog's own
// by default; tests install theirs), and its answer is taken into the settings here. Without a
// runner the command does nothing.
#pragma once

#include <QString>
#include <functional>

class QWidget;
class VXTOption;

// What the dialog leaves after it was closed (and deleted).
struct PreferenceAnswer {
    int result = 2;  // 1 OK, 2 Cancel
    QString trackPenWidth;
    QString routePenWidth;
    int commPortIndex = -1;  // the port list's selection; -1 for none
};

// Creates the dialog owned by `owner` over `settings`, shows it modally, reads it and deletes it.
using PreferenceDialogRunner = std::function<PreferenceAnswer(QWidget* owner, VXTOption& settings)>;

// Installs the runner (an empty one removes it) and returns the previous one.
PreferenceDialogRunner SetPreferenceDialogRunner(PreferenceDialogRunner runner);
const PreferenceDialogRunner& CurrentPreferenceDialogRunner();

// Takes an OK answer into `option`: a pen width that is not a whole number of at least 1
// keeps the width it had, a port index outside the list keeps the port. False for Cancel.
bool ApplyPreferenceAnswer(const PreferenceAnswer& answer, VXTOption& option);
