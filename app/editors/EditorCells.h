// Cell texts shared by the route and track editors: coordinates in the chosen text style, whole
// numbers as the grids hold them, and the tab-separated text their copy commands put on the
// clipboard.
#pragma once

#include <string>
#include <string_view>
#include <vector>

class StringGrid;

// A latitude or longitude in the text style of the setting TextCoordinateFormat: 1 "%10.6f"
// degrees, 2 degrees and decimal minutes, any other value degrees, minutes and seconds.
std::string CoordinateText(double degrees, int format);
// The angle a coordinate cell holds, in any of the forms above (0 for no number).
double CoordinateFromText(const std::string& text);

// A cell that holds a whole number and nothing else (blanks around it allowed); 0 otherwise.
int WholeNumberFromText(std::string_view text);

// Clipboard text split into rows (at LF) and cells (at TAB). A last LF ends the last row rather
// than starting an empty one; a CR before an LF is part of the row's last cell.
std::vector<std::vector<std::string>> SplitGridText(std::string_view text);

// Ends the typing in the grid's open cell editor, keeping the typed text, so that a command
// given by a tool button (which takes no focus) reads what the user sees.
void CommitCellEdit(StringGrid& grid);
