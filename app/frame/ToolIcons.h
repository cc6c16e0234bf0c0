// The pictures of the tool bar and the menus: the desktop's icon theme when it has one, else a
// small picture drawn here, so the program looks at home and never shows an empty button.
#pragma once

#include <QIcon>

// Image numbers of the tool-bar and action pictures.
enum class ToolImage {
    FileNew = 6,
    OpenData = 7,
    SaveData = 8,
    TileHorizontal = 15,
    TileVertical = 16,
    Cascade = 17,
    OpenMap = 18,
    Download = 19,
    Upload = 20,
};

QIcon ToolIcon(ToolImage image);
// The picture drawn when the theme has none.
QIcon DrawnToolIcon(ToolImage image);
