#include "app/editors/EditorDialog.h"

#include "app/editors/EditorToolBar.h"

void EditorDialog::done(int result) {
    FormClose();
    QDialog::done(result);
}

void EditorDialog::reject() {
    done(dropResult_);
}

bool EditorDialog::event(QEvent* event) {
    return (statusBar_ && ShowStatusTip(event, statusBar_)) || QDialog::event(event);
}
