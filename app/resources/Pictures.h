// The program's bitmap resources (":/resources/<NAME>.bmp": the position marks' frames and
// "PLORIX_ICON"). They live in a static library, whose resource table the linker would drop:
// call this before the first load. It may be called any number of times.
#pragma once

void InitPictureResources();
