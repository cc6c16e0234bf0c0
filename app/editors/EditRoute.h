// TfrmEditRoute: the routes of one map window as a table, one route at a time, one row per route
// waypoint. It edits a private copy of the window's data; only Update copies the routes back
// (modal result 1), Discard and the close box drop every change (2).
//
// Typed cells reach the copy when another route is chosen and on Update (StoreRoute); the tool
// buttons change the copy and show the route again from it.
//
// Use: editor.LoadRoutes(window, data); editor.exec().
#pragma once

#include <functional>
#include <memory>

#include "app/editors/EditorDialog.h"
#include "app/editors/PositionDisplay.h"

class QComboBox;
class QStatusBar;
class QToolBar;
class QToolButton;
class PlorixFile;
class StringGrid;
class TZelnik;
class VXTOption;

class TfrmEditRoute : public EditorDialog {
    Q_OBJECT

  public:
    static constexpr int kResultUpdate = 1;
    static constexpr int kResultDiscard = 2;
    // The grid's columns.
    enum Column {
        colNo,
        colSum,
        colID,
        colLatitude,
        colLongitude,
        colAltitude,
        colComment,
        colSymbol,
        colDisplay,
        colDistance,
        kColumnCount
    };

    // `settings` give the coordinate style and a new waypoint's symbol and display option;
    // `zelnik` names the symbols of the picker (null: the picker lists none).
    TfrmEditRoute(const VXTOption& settings, TZelnik* zelnik, QWidget* owner = nullptr);
    ~TfrmEditRoute() override;

    QToolBar* ToolBar1;
    QToolButton* tbUpdate;
    QToolButton* tbDiscard;
    QComboBox* cbSelRoute;
    QToolButton* tbInsWaypoint;
    QToolButton* tbAddWaypoint;
    QToolButton* tbDelWaypoint;
    QToolButton* tbAddRoute;
    QToolButton* tbDelRoute;
    QToolButton* tbCopyClipboard;
    QStatusBar* StatusBar1;
    StringGrid* sgEditRoute;

    // Runs the symbol picker over a cell's symbol number: the chosen symbol, or -1 for none.
    // The program's picker lists the control's symbols; tests may put their own answer here.
    std::function<int(QWidget* parent, int currentSymbol)> PickSymbol;

    // A fresh working copy of `data` (the window's own object, which only Update changes);
    // shows its first route. A row clicked shows its position on `window`.
    void LoadRoutes(PositionDisplay window, PlorixFile* data);

    // The route whose rows the grid shows, -1 for none; the working copy (null while closed).
    int CurrentRoute() const { return FCurrentRoute; }
    const PlorixFile* WorkingCopy() const { return FWorkData.get(); }

    void ShowRoute(int r);
    // Writes the grid into route r of the working copy. A grid of one row without an ID deletes
    // the route (and its name from the list); answers whether it did.
    bool StoreRoute(int r);
    void ShowRouteDistances(int r);

    void FormCreate();
    void FormShow() {}
    void FormClose() override;
    void cbSelRouteChange(int index);
    // Enter (key '\r') renames the current route's item in the list.
    void cbSelRouteKeyPress(QChar key);
    void tbInsWaypointClick();
    void tbAddWaypointClick();
    void tbAddRouteClick();
    void tbUpdateClick();
    void tbDiscardClick();
    void tbDelWaypointClick();
    void tbDelRouteClick();
    // ctrl: whether Ctrl was held with the click.
    void sgEditRouteClick(bool ctrl);
    void tbCopyClipboardClick();
    // Ctrl+V in the grid: the clipboard's rows (as the copy command writes them) from the
    // current row on; the grid grows as needed. They reach the copy when the route is stored.
    void sgEditRoutePaste();
    void sgEditRouteSelectCell(int col, int row, bool& canSelect);

  protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

  private:
    void EmptyFirstRow();
    // The route's list item (its name as Shift-JIS bytes and as shown).
    void SetRouteItem(int index, const std::string& name);
    std::string RouteItemName(int index) const;
    void InsertNewWaypoint(int pos);
    // What a new route waypoint takes from the settings.
    short DefaultSymbol() const;
    short DefaultDisplay() const;

    std::unique_ptr<PlorixFile> FWorkData;
    PlorixFile* FData = nullptr;
    const VXTOption& settings_;
    PositionDisplay FWindow;
    int FCurrentRoute = -1;

    bool filling_ = false;      // the grid is being filled, not moved by the user
    bool ctrlPressed_ = false;  // Ctrl was held with the last mouse press on the grid
};
