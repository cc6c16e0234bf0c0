// Arbitrary bytes as an import file, a typed coordinate and a clipboard text: nothing may
// crash, overrun or hang, and what the readers give back must add up to what went in.
#include <sys/mman.h>
#include <unistd.h>

#include <cmath>
#include <cstdint>
#include <cstdio>
#include <string>
#include <vector>

#include "CommonLib/AngleUnit.h"
#include "formats/vxstring.h"
#include "formats/vxtxtfile.h"
#include "platform/MessageBox.h"

namespace {

void Require(bool ok) {
    if (!ok) __builtin_trap();
}

// Checks that an angle survives being written and read again. The tolerances are in degrees:
// 0.006/3600 is 0.006 of a second, just over half a unit in the second decimal of the seconds, and
// 0.0006/60 is the same for the third decimal of the minutes.
void Angles(const std::string& text, int milli) {
    const double v = AngleUnit::Parse(text.c_str(), milli);
    Require(std::isfinite(v));
    // Larger values need only be finite; they skip the formatting and the round trip.
    if (std::fabs(v) > 1e6) return;
    char buf[128];
    AngleUnit(v).ToDmsString(buf, sizeof buf);
    Require(std::fabs(AngleUnit::Parse(buf, 0) - v) <= 0.006 / 3600);
    AngleUnit(v).ToDmString(buf, sizeof buf);
    Require(std::fabs(AngleUnit::Parse(buf, 0) - v) <= 0.0006 / 60);
    // These results are not compared; the calls only exercise the writers with a 16-byte limit.
    AngleUnit(v).ToMilliDmsString(buf, 16);
    AngleUnit(v).ToHemisphereString(buf, 16, 1);
}

void Tokens(const std::string& text, const std::string& delimiters) {
    // With the delimiters kept, the tokens put together are the text again.
    VXStrToken tok(text.c_str(), delimiters.c_str());
    std::string joined;
    int guard = 0;
    while (tok.HasMoreTokens()) {
        const char* t = tok.NextToken(1);
        Require(t != nullptr);
        joined += t;
        // Each token must use up at least one character, so "a,b" gives at most three. A tokenizer
        // that stops advancing traps here instead of looping forever.
        Require(++guard <= static_cast<int>(text.size()));
    }
    Require(tok.NextToken(0) == nullptr);
    Require(joined == text);
}

void Lines(const std::string& bytes, int blen) {
    int fd = memfd_create("lines", 0);
    if (fd < 0) return;
    size_t done = 0;
    while (done < bytes.size()) {
        ssize_t w = write(fd, bytes.data() + done, bytes.size() - done);
        if (w <= 0) break;
        done += static_cast<size_t>(w);
    }
    // Opening this path gives a new file description that starts at offset 0, although fd itself
    // stands at the end after the writes. So fd must stay open until the file has been opened.
    const std::string path = "/proc/self/fd/" + std::to_string(fd);
    VXTxtFile f(10);
    if (f.Open(path.c_str())) {
        const int counted = f.CountLines();
        std::vector<char> buf(static_cast<size_t>(blen));
        int lines = 0;
        size_t bytesOfLines = 0;
        int n;
        while ((n = f.ReadLine(buf.data(), blen)) >= 0) {
            // A line may fill at most blen - 1 characters, as the terminator needs the last place.
            Require(n < blen && buf[static_cast<size_t>(n)] == '\0');
            bytesOfLines += static_cast<size_t>(n);
            Require(++lines <= counted);
        }
        Require(bytesOfLines <= bytes.size());
        // After a fault the reading may stop early, so the two counts must agree only without one.
        if (f.LastFault() == VXTxtFile::Fault::None) Require(lines == counted);
    }
    close(fd);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static msgbox::ScopedHandler quiet([](const msgbox::Message&) {});
    const std::string bytes(reinterpret_cast<const char*>(data), size);
    // The readers take C strings and stop at the first NUL, so the text is cut there; otherwise
    // the joined tokens could not equal it.
    const std::string text = bytes.substr(0, bytes.find('\0'));
    Angles(text, static_cast<int>(size & 1));
    // The first two characters serve as delimiters and the rest as text: ",;a,b;c" splits "a,b;c"
    // at "," and ";".
    const std::string delimiters = text.substr(0, text.size() < 2 ? text.size() : 2);
    Tokens(text.substr(delimiters.size()), delimiters);
    Lines(bytes, size > 0 ? 1 + data[0] % 1100 : 1024);
    return 0;
}
