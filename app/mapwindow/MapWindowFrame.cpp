/*
 * Answers a map window's questions about the main frame through one replaceable pointer.
 * CurrentMapWindowFrame returns whatever that pointer holds: the object that reads frmMain, or the
 * one a ScopedMapWindowFrame has put in its place. The default object keeps no state and looks at
 * frmMain on every call, so it can be asked before the frame exists.
 */
#include "app/mapwindow/MapWindowFrame.h"

#include <QAction>
#include <QLabel>
#include <QMdiArea>
#include <QMdiSubWindow>

#include "app/frame/MainFrame.h"
#include "app/mapwindow/MDIChild.h"

namespace {

// The program's frame, through the members it publishes.
class MainFrameSide final : public MapWindowFrame {
  public:
    bool IsCurrent(const TMDIChild& window) override {
        if (!frmMain || !frmMain->mdiArea) return false;
        // The current one stays current while a dialog or another program has the focus.
        const QMdiSubWindow* sub = frmMain->mdiArea->currentSubWindow();
        return sub && sub->widget() == &window;
    }
    bool IsLast(const TMDIChild& window) override {
        if (!frmMain || !frmMain->mdiArea) return false;
        const QList<QMdiSubWindow*> subs = frmMain->mdiArea->subWindowList();
        // The size test comes first, so front() is never called on an empty list.
        return subs.size() == 1 && subs.front()->widget() == &window;
    }
    void ShowExtent(const QString& horizontal, const QString& vertical) override {
        if (!frmMain) return;
        if (frmMain->sbPanel1) frmMain->sbPanel1->setText(horizontal);
        if (frmMain->sbPanel2) frmMain->sbPanel2->setText(vertical);
    }
    void DisableDataButtons() override {
        if (!frmMain) return;
        for (QAction* button : {frmMain->tbOpenZubdata, frmMain->tbSaveAsZubdata,
                                frmMain->tbDownload, frmMain->tbUpload})
            if (button) button->setEnabled(false);
    }
    double MapDatumDeltaA() override { return frmMain ? frmMain->Zelnik1.GetMapDatumDeltaA() : 0; }
};

MainFrameSide mainFrameSide;
MapWindowFrame* current = &mainFrameSide;

}  // namespace

MapWindowFrame& CurrentMapWindowFrame() {
    return *current;
}

// The frame is not owned and must outlive this scope; null selects the program's own frame. Nested
// scopes have to end in reverse order, since each one puts back the pointer it found.
ScopedMapWindowFrame::ScopedMapWindowFrame(MapWindowFrame* frame) : previous_(current) {
    current = frame ? frame : &mainFrameSide;
}

ScopedMapWindowFrame::~ScopedMapWindowFrame() {
    current = previous_;
}
