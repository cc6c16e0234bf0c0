// Whether a grid shows every column whole in the window it opens in: all columns side by side
// beside its scroll bar, each header's text within its column. One line per fault.
#pragma once

#include <QStringList>

class QTableView;

QStringList CutColumns(const QTableView* grid);
