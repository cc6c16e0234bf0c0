// A control's hint: the tool tip it shows, the text of the form's status bar while the pointer
// is over it, and its accessible name, so that a screen reader says what the tool tip shows. A
// hint "short|long" gives the short part to the tool tip and the name, the long one to the
// status bar and the accessible description.
#pragma once

class QAction;
class QString;
class QWidget;

void SetHint(QWidget* control, const QString& hint);
// An action's tool tip and status-bar text; the tool button that shows it takes its hint too.
void SetHint(QAction* action, const QString& hint);
