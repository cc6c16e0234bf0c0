/*
 * Compares the grid's current header sizes with its viewport and size hints, changing nothing, so
 * the grid must already be laid out at its opening size.
 */
#include "tests/support/form/WholeColumns.h"

#include <QHeaderView>
#include <QTableView>

QStringList CutColumns(const QTableView* grid) {
    QStringList faults;
    const QHeaderView* header = grid->horizontalHeader();
    const QString name = grid->objectName();
    const int shown = grid->viewport()->width();
    // The viewport leaves out the row header and a scroll bar that takes up space, so columns
    // totalling 410 px in 400 are a fault.
    if (header->length() > shown)
        faults << QStringLiteral("%1: the columns need %2 px, the window shows %3")
                      .arg(name)
                      .arg(header->length())
                      .arg(shown);
    for (int col = 0; col < header->count(); ++col) {
        const int needed = header->sectionSizeHint(col);
        // A hidden column has size and hint both 0, so it adds no fault.
        if (header->sectionSize(col) < needed)
            faults << QStringLiteral("%1 column %2 \"%3\": its header needs %4 px, has %5")
                          .arg(name)
                          .arg(col)
                          .arg(grid->model()->headerData(col, Qt::Horizontal).toString())
                          .arg(needed)
                          .arg(header->sectionSize(col));
    }
    return faults;
}
