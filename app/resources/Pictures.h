// The program's bitmap resources (":/resources/<NAME>.bmp": the position marks' frames,
// "PLORIX_ICON" and the editors' tool pictures). They live in a static library, whose resource
// table the linker would drop: call this before the first load. It may be called any number of
// times.
#pragma once

class QIcon;
class QString;

void InitPictureResources();

// The tool picture <name> ("EDIT_APPLY", "TRACK_DELETE" ...) with its fuchsia ground shown
// through; an empty icon for a name without a picture.
QIcon ToolPicture(const QString& name);
