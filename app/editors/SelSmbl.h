// TfrmSelSmbl: the waypoint symbol picker over the control's symbol table. A click on a name,
// or moving to another name with the keys, picks it and closes the picker with OK (1) at once;
// Enter picks the name the caret starts on (the one picked last in the whole run, unless the
// opener starts it elsewhere); Esc closes with Cancel (2).
#pragma once

#include <QDialog>
#include <QListWidget>
#include <optional>
#include <string>

class TZelnik;

// The picker's list: reports the keys and the moves the picker acts on.
class SymbolListBox : public QListWidget {
    Q_OBJECT
  public:
    using QListWidget::QListWidget;

  signals:
    // Enter (13) or Esc (27).
    void KeyPressed(QChar key);
    // The user moved the caret to another item with the keys.
    void MovedByKey();

  protected:
    void keyPressEvent(QKeyEvent* event) override;
};

class TfrmSelSmbl : public QDialog {
    Q_OBJECT
  public:
    static constexpr int kResultOK = 1;
    static constexpr int kResultCancel = 2;

    explicit TfrmSelSmbl(QWidget* owner = nullptr);

    SymbolListBox* lbSmblList;

    // The picked name; "" until one is picked.
    QString SelectedSymbolName() const { return selected_; }
    // The item the caret starts on (and Enter picks); -1, the default, is the one picked last.
    void SetStartIndex(int index) { startIndex_ = index; }

    void FormShow();
    void lbSmblListClick();
    void lbSmblListKeyPress(QChar key);

    // The index picked last, one for the whole run (0 at start).
    static int RememberedIndex();
    static void SetRememberedIndex(int index);

    // Esc and the close box answer Cancel (2).
    void reject() override;

  protected:
    void showEvent(QShowEvent* event) override;

  private:
    void FormCreate();
    void Pick(int index);
    int StartIndex() const;

    QString selected_;
    int startIndex_ = -1;
};

// Fills a picker owned by `owner` with the names of `zelnik`'s symbol table, shows it and
// answers the picked name (Shift-JIS), or nothing when the user cancelled.
std::optional<std::string> PickSymbolName(QWidget* owner, TZelnik* zelnik);

// Shows the picker modally over the symbols of `zelnik`, with the caret on `currentSymbol` when
// the table holds that code (else on the symbol picked last); answers the chosen symbol code, or
// -1 when the user cancelled.
int RunSymbolPicker(QWidget* parent, int currentSymbol, TZelnik* zelnik);
