/*
 * Keeps one replaceable function that shows the preference dialog and carries its answer into the
 * settings. An accepted answer can change the two pen widths and the port; any other result leaves
 * the settings untouched.
 */
#include "app/dialogs/PreferenceGlue.h"

#include "app/dialogs/Preference.h"
#include "app/settings/VXTOption.h"

namespace {

PreferenceDialogRunner& Runner() {
    static PreferenceDialogRunner runner = RunPreferenceDialog;
    return runner;
}

void TakeWidth(const QString& text, int32_t& width) {
    bool ok = false;
    const int value = text.trimmed().toInt(&ok);
    if (ok && value >= 1) width = value;
}

}  // namespace

PreferenceDialogRunner SetPreferenceDialogRunner(PreferenceDialogRunner runner) {
    // After the swap the by-value parameter holds the previous runner, so returning it lets the
    // caller put it back later.
    std::swap(Runner(), runner);
    return runner;
}

const PreferenceDialogRunner& CurrentPreferenceDialogRunner() {
    return Runner();
}

bool ApplyPreferenceAnswer(const PreferenceAnswer& answer, VXTOption& option) {
    if (answer.result != 1) return false;
    TakeWidth(answer.trackPenWidth, option.PenWidth);
    TakeWidth(answer.routePenWidth, option.RoutePenWidth);
    option.SetCommPort(answer.commPortIndex);
    return true;
}
