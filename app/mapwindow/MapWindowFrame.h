// What a map window reaches of the main frame: whether it is the frame's current window or its
// last one, the two status panels that show the extent, the four data tool buttons and the
// selected datum's semi-major axis difference (dA). The program's frame (frmMain) answers by
// default; without a frame the window is neither current nor last, nothing is shown and dA is 0.
// Tests put their own frame side in place with ScopedMapWindowFrame.
#pragma once

#include <QString>

class TMDIChild;

class MapWindowFrame {
  public:
    virtual ~MapWindowFrame() = default;
    // The frame's current map window (the one its menus and status bar belong to).
    virtual bool IsCurrent(const TMDIChild& window) = 0;
    // The frame holds this window and no other.
    virtual bool IsLast(const TMDIChild& window) = 0;
    // Status panels 1 and 2.
    virtual void ShowExtent(const QString& horizontal, const QString& vertical) = 0;
    // tbOpenZubdata, tbSaveAsZubdata, tbDownload, tbUpload.
    virtual void DisableDataButtons() = 0;
    virtual double MapDatumDeltaA() = 0;
};

// The frame side in use.
MapWindowFrame& CurrentMapWindowFrame();

class ScopedMapWindowFrame {
  public:
    explicit ScopedMapWindowFrame(MapWindowFrame* frame);
    ~ScopedMapWindowFrame();
    ScopedMapWindowFrame(const ScopedMapWindowFrame&) = delete;
    ScopedMapWindowFrame& operator=(const ScopedMapWindowFrame&) = delete;

  private:
    MapWindowFrame* previous_;
};
