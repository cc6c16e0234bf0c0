#include "platform/CodePage.h"

#include <iconv.h>

#include <algorithm>
#include <cerrno>
#include <vector>

namespace codepage {
namespace {

// How many bytes of `rest` the character that iconv could not take spans, so that one
// character is replaced by one replacement, however many bytes or units it has.
using CharLengthFn = size_t (*)(std::string_view rest);

size_t OneByte(std::string_view) {
    return 1;
}

// A lead byte and the continuation bytes that follow it, up to the length the lead announces.
size_t Utf8CharLength(std::string_view rest) {
    const auto lead = static_cast<unsigned char>(rest[0]);
    const size_t announced = lead >= 0xC2 && lead <= 0xDF   ? 2
                             : lead >= 0xE0 && lead <= 0xEF ? 3
                             : lead >= 0xF0 && lead <= 0xF4 ? 4
                                                            : 1;
    size_t n = 1;
    while (n < announced && n < rest.size() && (static_cast<unsigned char>(rest[n]) & 0xC0) == 0x80)
        ++n;
    return n;
}

// One UTF-16LE unit, or two for a surrogate pair.
size_t Utf16LeCharLength(std::string_view rest) {
    auto unit = [&](size_t i) {
        return static_cast<unsigned>(static_cast<unsigned char>(rest[i]) |
                                     (static_cast<unsigned char>(rest[i + 1]) << 8));
    };
    if (rest.size() < 2) return rest.size();
    const bool pair = rest.size() >= 4 && unit(0) >= 0xD800 && unit(0) <= 0xDBFF &&
                      unit(2) >= 0xDC00 && unit(2) <= 0xDFFF;
    return pair ? 4 : 2;
}

// One conversion through iconv; an unconvertible or cut character is replaced and skipped.
std::string Convert(const char* to, const char* from, std::string_view in,
                    std::string_view replacement, CharLengthFn charLength) {
    iconv_t cd = iconv_open(to, from);
    if (cd == reinterpret_cast<iconv_t>(-1)) return {};
    std::string out;
    std::vector<char> buf(in.size() * 4 + 16);
    char* src = const_cast<char*>(in.data());
    size_t srcLeft = in.size();
    while (srcLeft > 0) {
        char* dst = buf.data();
        size_t dstLeft = buf.size();
        size_t r = iconv(cd, &src, &srcLeft, &dst, &dstLeft);
        out.append(buf.data(), static_cast<size_t>(dst - buf.data()));
        if (r != static_cast<size_t>(-1)) continue;
        if (errno == E2BIG) continue;
        // EILSEQ or EINVAL (cut at the end): replace the character and go on.
        out.append(replacement);
        const size_t skip = std::min(std::max<size_t>(charLength({src, srcLeft}), 1), srcLeft);
        src += skip;
        srcLeft -= skip;
        iconv(cd, nullptr, nullptr, nullptr, nullptr);
    }
    iconv_close(cd);
    return out;
}

}  // namespace

std::string Cp932ToUtf8(std::string_view sjis) {
    return Convert("UTF-8", "CP932", sjis, "\xEF\xBF\xBD", OneByte);
}

std::string Utf8ToCp932(std::string_view utf8) {
    return Convert("CP932", "UTF-8", utf8, "?", Utf8CharLength);
}

std::u16string Cp932ToUtf16(std::string_view sjis) {
    static const std::string_view kReplacement("\xFD\xFF", 2);
    std::string bytes = Convert("UTF-16LE", "CP932", sjis, kReplacement, OneByte);
    std::u16string out(bytes.size() / 2, u'\0');
    for (size_t i = 0; i < out.size(); ++i)
        out[i] = static_cast<char16_t>(static_cast<unsigned char>(bytes[2 * i]) |
                                       (static_cast<unsigned char>(bytes[2 * i + 1]) << 8));
    return out;
}

std::string Utf16ToCp932(std::u16string_view utf16) {
    std::string bytes(utf16.size() * 2, '\0');
    for (size_t i = 0; i < utf16.size(); ++i) {
        bytes[2 * i] = static_cast<char>(utf16[i] & 0xFF);
        bytes[2 * i + 1] = static_cast<char>(utf16[i] >> 8);
    }
    return Convert("CP932", "UTF-16LE", bytes, "?", Utf16LeCharLength);
}

}  // namespace codepage
