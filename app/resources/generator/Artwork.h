// The program's own pictures: the frames of the six position marks (white is transparent) and
// the program icon, each drawn from shapes on the 16-colour palette.
#pragma once

#include <string>
#include <vector>

#include "app/resources/generator/Bmp4.h"

namespace artwork {

struct NamedPicture {
    std::string name;  // resource name without ".bmp", e.g. "KAYAK1"
    IndexedPicture picture;
};

// Every picture in a fixed order: the marks' frames, then "PLORIX_ICON".
std::vector<NamedPicture> DrawAllPictures();

}  // namespace artwork
