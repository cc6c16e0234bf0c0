#include <unistd.h>

#include <cstdint>
#include <cstdio>
#include <string>

#include "CommonLib/PlorixFile.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static const std::string path = "/tmp/fuzz-pot-" + std::to_string(::getpid()) + ".pot";
    FILE* f = std::fopen(path.c_str(), "wb");
    if (!f) return 0;
    std::fwrite(data, 1, size, f);
    std::fclose(f);
    for (int kind = 1; kind <= 3; ++kind) {
        PlorixFile file;
        file.ImportPot(path.c_str(), kind);
    }
    return 0;
}
