// The waypoint symbol picker (TfrmSelSmbl) over the control's symbol table.
#pragma once

class QWidget;

// Shows the picker modally with `currentSymbol` chosen; answers the chosen symbol code, or -1
// when the user cancelled.
int RunSymbolPicker(QWidget* parent, int currentSymbol);
