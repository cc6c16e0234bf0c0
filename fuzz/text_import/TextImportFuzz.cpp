// Arbitrary bytes as a text track file and a text waypoint file (degrees and UTM): nothing may
// crash, overrun or hang, and the data object stays whole.
#include "CommonLib/PlorixFile.h"
#include "formats/Utm.h"
#include "fuzz/support/ImportFuzz.h"
#include "platform/MessageBox.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static msgbox::ScopedHandler quiet([](const msgbox::Message&) {});
    importfuzz::MemoryFile file(data, size);
    if (!file.ok()) return 0;
    SetUTMEllipsoid(0, 0);
    PlorixFile d;
    d.timeZone = size > 0 ? (data[0] - 128) * 900 : 0;
    d.ImportText(file.path().c_str(), 1, 1);
    d.ImportText(file.path().c_str(), 2, size > 1 && (data[1] & 1) ? 4 : 1);
    importfuzz::RequireWhole(d);
    importfuzz::Require(d.trackCount <= 1);
    return 0;
}
