// Arbitrary bytes as a POT file, imported as each of the three kinds: nothing may crash,
// overrun or hang, and the data object stays whole.
#include <cstddef>
#include <cstdint>

#include "CommonLib/PlorixFile.h"
#include "fuzz/support/ImportFuzz.h"
#include "platform/MessageBox.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static msgbox::ScopedHandler quiet([](const msgbox::Message&) {});
    importfuzz::MemoryFile file(data, size);
    if (!file.ok()) return 0;
    for (int kind = 1; kind <= 3; ++kind) {
        PlorixFile imported;
        imported.ImportPot(file.path().c_str(), kind);
        importfuzz::RequireWhole(imported);
    }
    return 0;
}
