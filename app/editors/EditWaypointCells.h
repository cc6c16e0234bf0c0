// Cell texts of the waypoint editors to and from record values.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>

class TZelnik;

// A whole number at the start of a cell (leading blanks skipped, trailing text ignored) that
// fits 16 bits; nothing otherwise.
std::optional<int16_t> CellShort(std::string_view text);

// Symbol codes and the control's names for them, asked once per code or name.
class SymbolNamer {
  public:
    explicit SymbolNamer(TZelnik* zelnik);

    // The control's name of `code`; the code in decimal when the control has no name of its
    // own for it (no symbol table, or a code its table does not hold), so storing keeps it.
    std::string Name(int code);
    // A cell in decimal is that code; else the control's code of the name (18 for a name it
    // does not know), and 18 when the control has no table.
    int16_t Code(std::string_view text);

  private:
    bool HasTable();

    TZelnik* zelnik_;
    std::optional<bool> hasTable_;
    std::unordered_map<int, std::string> names_;
    std::unordered_map<std::string, int16_t> codes_;
};

class QString;
class QWidget;
// A warning box over the editor `form`, captioned with the form's caption.
void ShowEditorWarning(QWidget* form, const QString& text);
