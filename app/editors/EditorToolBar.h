// The tool bars of the route and track editors: small icon buttons with a hint in the caption
// language, shown in the form's status bar too.
#pragma once

#include <span>

#include "app/ui/Captions.h"
#include "app/ui/Hint.h"

class QEvent;
class QStatusBar;
class QString;
class QToolBar;
class QToolButton;
class QWidget;

// A tool button of that object name with the program's tool picture of that name, added to
// the bar.
QToolButton* AddToolButton(QToolBar* bar, const char* objectName, const char* picture);

// The hint of one control of a form, in both languages.
using EditorHint = Caption;
// Gives each named control of the form its hint in the caption language (SetHint).
void SetHints(QWidget* form, std::span<const EditorHint> hints);

// A form's event handler hands its events here first: a status tip goes to the status bar
// (true), anything else is left to the form (false).
bool ShowStatusTip(QEvent* event, QStatusBar* bar);
