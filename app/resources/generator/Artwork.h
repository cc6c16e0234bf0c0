// The program's own pictures: the frames of the six position marks (white is transparent), the
// program icon and the editors' tool-button pictures (fuchsia is transparent), each drawn from
// shapes on the 16-colour palette.
#pragma once

#include <string>
#include <vector>

#include "app/resources/generator/Bmp4.h"

namespace artwork {

struct NamedPicture {
    std::string name;  // resource name without ".bmp", e.g. "KAYAK1"
    IndexedPicture picture;
};

// Every picture in a fixed order: the marks' frames, "PLORIX_ICON", then the tool pictures.
std::vector<NamedPicture> DrawAllPictures();

// The editors' tool-button pictures, 16 x 16 on fuchsia, one for each command ("EDIT_APPLY",
// "TRACK_DELETE" ...); ToolArtwork.cpp.
std::vector<NamedPicture> DrawToolPictures();

}  // namespace artwork
