// Arbitrary bytes as a Pro Atlas track log and waypoint list: nothing may crash, overrun or hang,
// and the data object stays whole.
#include "CommonLib/PlorixFile.h"
#include "fuzz/support/ImportFuzz.h"
#include "platform/MessageBox.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static msgbox::ScopedHandler quiet([](const msgbox::Message&) {});
    importfuzz::MemoryFile file(data, size);
    if (!file.ok()) return 0;
    PlorixFile d;
    d.timeZone = size > 0 ? (data[0] - 128) * 900 : 0;
    d.ImportProAtlas(file.path().c_str(), 1);
    d.ImportProAtlas(file.path().c_str(), 2);
    importfuzz::RequireWhole(d);
    importfuzz::Require(d.trackCount <= 1);
    return 0;
}
