// Writes the program's bitmap resources: plorix-draw-pictures <folder> writes <NAME>.bmp for
// every picture into the folder (app/resources when the pictures change; commit the result).
#include <cstdio>
#include <fstream>

#include "app/resources/generator/Artwork.h"

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: %s <folder>\n", argv[0]);
        return 2;
    }
    for (const artwork::NamedPicture& named : artwork::DrawAllPictures()) {
        const std::vector<uint8_t> bytes = artwork::EncodeBmp4(named.picture);
        const std::string path = std::string(argv[1]) + "/" + named.name + ".bmp";
        std::ofstream out(path, std::ios::binary);
        out.write(reinterpret_cast<const char*>(bytes.data()),
                  static_cast<std::streamsize>(bytes.size()));
        if (!out) {
            std::fprintf(stderr, "cannot write %s\n", path.c_str());
            return 1;
        }
    }
    return 0;
}
