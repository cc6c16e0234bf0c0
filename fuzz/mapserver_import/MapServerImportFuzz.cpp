// Arbitrary bytes as a MapServer script: nothing may crash, overrun or hang, every label stays
// within its field, and the data object stays whole.
#include <cstring>
#include <string_view>

#include "CommonLib/PlorixFile.h"
#include "formats/MapServer.h"
#include "fuzz/support/ImportFuzz.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string_view script(reinterpret_cast<const char*>(data), size);
    size_t bytes = 0;
    for (std::string_view statement : MapServer::Statements(script)) {
        bytes += statement.size() + 1;
        MapServer s;
        importfuzz::Require(s.Parse(statement) == 1);
        importfuzz::Require(std::memchr(s.label, '\0', sizeof s.label) != nullptr);
        importfuzz::Require(s.kind == 0 || s.positionText.has_value());
    }
    importfuzz::Require(bytes <= size + 1);

    importfuzz::MemoryFile file(data, size);
    if (!file.ok()) return 0;
    PlorixFile d;
    for (int kind = 1; kind <= 3; ++kind) d.ImportMapServer(file.path().c_str(), kind);
    importfuzz::RequireWhole(d);
    return 0;
}
