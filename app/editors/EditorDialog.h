// The ending every editor shares: however it closes (its buttons, Esc, the window's close box),
// FormClose runs first; Esc and the close box end with the editor's result for dropping what
// was typed; a status tip of one of its controls shows in its status bar, when it has one.
#pragma once

#include <QDialog>

class QEvent;
class QStatusBar;

class EditorDialog : public QDialog {
  public:
    void done(int result) override;
    void reject() override;

  protected:
    EditorDialog(QWidget* parent, int dropResult) : QDialog(parent), dropResult_(dropResult) {}
    virtual void FormClose() = 0;
    bool event(QEvent* event) override;
    // Widens the editor to what its contents need (every column of its grids whole), as far as
    // the screen's width allows; a wider editor keeps its width.
    void WidenToContents();

    QStatusBar* statusBar_ = nullptr;

  private:
    int dropResult_;
};
