// TfrmEditWaypoint and TfrmEditWaypointUTM: the waypoints of a map window as a table, with
// latitude and longitude or with UTM zone, band, easting and northing. One form serves both;
// the UTM twin differs only in its columns (WaypointColumns below). The map window loads the
// table from its data, shows the form modally and stores the table back after OK (1); Discard,
// Esc and the close box answer Cancel (2). The forms are created once and reused.
//
// Files by role: EditWaypoint.cpp (the form, its tool bar and the small handlers),
// EditWaypointGrid.cpp (load, store, Apply's checks, Add, Delete), EditWaypointPosition.cpp
// (the position cells of both twins), EditWaypointClipboard.cpp (Copy, Paste),
// EditWaypointUTM.cpp (the twin's columns), EditWaypointCells (cell texts to values, symbol
// names).
#pragma once

#include <QIcon>
#include <QList>
#include <string>

#include "app/editors/EditorDialog.h"
#include "app/editors/PositionDisplay.h"

class PlorixFile;
class QCheckBox;
class QToolBar;
class QToolButton;
class StringGrid;
class TZelnik;
class VXTOption;

// What tells the two editors apart.
struct WaypointColumns {
    bool utm = false;
    int count = 9;
    // Altitude, comment, symbol, display option and distance follow the position cells.
    int altitude = 4;
    int wideFirst = 2;  // the two wide columns
    int wideWidth = 128;
    const char* caption = "Edit Waypoint";
    const char* objectName = "frmEditWaypoint";
    int Comment() const { return altitude + 1; }
    int Symbol() const { return altitude + 2; }
    int Dspl() const { return altitude + 3; }
    int Distance() const { return altitude + 4; }
};

class TfrmEditWaypoint : public EditorDialog {
    Q_OBJECT
  public:
    static constexpr int kResultOK = 1;
    static constexpr int kResultCancel = 2;

    // `settings` give the coordinate style and a new row's symbol and display option; `zelnik`
    // names the symbols (null: symbols are shown as numbers).
    TfrmEditWaypoint(const VXTOption& settings, TZelnik* zelnik, QWidget* parent = nullptr);
    ~TfrmEditWaypoint() override;

    QToolBar* tbCommand;
    QToolButton* tbApply;
    QToolButton* tbDiscard;
    QToolButton* tbAdd;
    QToolButton* tbDelete;
    QToolButton* tbSelectAll;
    QToolButton* tbCopy;
    QToolButton* tbPaste;
    QCheckBox* cbEnableEdit;
    StringGrid* sgEditWaypoint;
    // The tool-button pictures in image-index order (0 unused).
    QList<QIcon> ImageList1;

    // Shows the waypoints of `data`; a row click shows its position on `window`, the close
    // hides it again.
    void LoadWaypoints(PositionDisplay window, const PlorixFile* data);
    // Replaces the waypoints of `data` by the rows that have an ID. A UTM row without a position
    // (which Apply refuses) stores latitude and longitude 0.
    void StoreWaypoints(PlorixFile* data) const;

    void tbApplyClick();
    void tbDiscardClick();
    void tbAddClick();
    void tbDeleteClick();
    void tbSelectAllClick();
    void tbCopyClick();
    void tbPasteClick();
    void cbEnableEditClick();
    void sgEditWaypointClick();
    void sgEditWaypointKeyPress(QChar& key);
    void sgEditWaypointSelectCell(int col, int row, bool& canSelect);
    void FormClose() override;

    const WaypointColumns& Columns() const { return columns_; }

  protected:
    TfrmEditWaypoint(const WaypointColumns& columns, const VXTOption& settings, TZelnik* zelnik,
                     QWidget* parent);

  private:
    void FormCreate();
    // The position cells of one row; false when they hold no position (UTM only).
    void WritePosition(int row, double lat, double lon);
    bool ReadPosition(int row, double& lat, double& lon) const;
    void WritePositionTemplate(int row);
    void WriteNewRowTemplate(int row, int idNumber);
    // Apply's checks of the rows to store; false (with the row selected and the message shown)
    // at the first that may not be stored.
    bool CheckDuplicateIDs();
    bool CheckPositions();
    void ReportRowsWithoutID();

    WaypointColumns columns_;
    const VXTOption& settings_;
    TZelnik* zelnik_;
    PositionDisplay window_;
};

// TfrmEditWaypointUTM: the same form with UTM columns.
class TfrmEditWaypointUTM : public TfrmEditWaypoint {
    Q_OBJECT
  public:
    TfrmEditWaypointUTM(const VXTOption& settings, TZelnik* zelnik, QWidget* parent = nullptr);
    ~TfrmEditWaypointUTM() override;
};
