// The tool bars of the route and track editors: small icon buttons with a hint.
#pragma once

#include <QStyle>

class QString;
class QToolBar;
class QToolButton;
class QWidget;

// A tool button of that object name with one of the style's pictures, added to the bar.
QToolButton* AddToolButton(QToolBar* bar, const char* objectName, QStyle::StandardPixmap picture);
// The hint a control shows as its tool tip and in the form's status bar.
void SetHint(QWidget* control, const QString& hint);
