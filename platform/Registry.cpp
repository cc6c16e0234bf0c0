/*
 * Keeps a tree of named, typed values in one text file per hive and works on it through an
 * in-memory image. Load reads and parses the file, Save formats the image and replaces the file,
 * and Update runs both around a caller's change under a lock file shared by the hives. An image
 * holds a sorted map from lower-case key path to entry, so lookups ignore ASCII case while each
 * entry keeps its spelling. A key may also exist merely because a deeper path is stored, and the
 * methods that test, spell, list or delete keys allow for that.
 */
#include "platform/Registry.h"

#include <fcntl.h>
#include <pwd.h>
#include <sys/file.h>
#include <unistd.h>

#include <cerrno>
#include <charconv>
#include <cstddef>
#include <cstdlib>
#include <filesystem>
#include <utility>

#include "platform/FileOutput.h"

namespace registry {
namespace {

// Starts with ';', so Parse passes over it like any other comment line.
constexpr std::string_view kHeader = "; Plorix2 registry";

// Folds ASCII letters alone and keeps the byte length, so an offset into a folded path also fits
// the path as spelled.
std::string Lower(std::string_view s) {
    std::string out(s);
    for (char& c : out)
        if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
    return out;
}

// Names longer than this (in UTF-16 units, as the platform counts them) and keys deeper than
// this are refused, as the platform refuses them; they also keep a damaged hive from holding
// paths that cost far more to keep than to read.
constexpr size_t kMaxKeyNameLength = 255;
constexpr size_t kMaxKeyDepth = 512;

// Counts lead bytes and skips continuation bytes; a four-byte sequence (lead 0xF0 or above) stands
// for a surrogate pair and counts 2. So C3 A9 counts 1 and F0 9F 98 80 counts 2.
size_t Utf16Length(std::string_view utf8) {
    size_t units = 0;
    for (unsigned char c : utf8)
        if ((c & 0xC0) != 0x80) units += c >= 0xF0 ? 2 : 1;
    return units;
}

// "\a\\b\" -> "a\b": empty names between separators are dropped. Nothing when a name is too
// long or the key too deep.
std::optional<std::string> NormalPath(std::string_view key) {
    // An empty result is the root key and differs from nullopt, which is a refused path.
    std::string out;
    size_t depth = 0;
    size_t pos = 0;
    while (pos <= key.size()) {
        size_t end = key.find('\\', pos);
        if (end == std::string_view::npos) end = key.size();
        if (end > pos) {
            const std::string_view name = key.substr(pos, end - pos);
            if (++depth > kMaxKeyDepth || Utf16Length(name) > kMaxKeyNameLength)
                return std::nullopt;
            if (!out.empty()) out += '\\';
            out.append(name);
        }
        pos = end + 1;
    }
    return out;
}

// The keys below `lower`, whatever their siblings are called: every path below it starts with
// "lower\", and ']' is the byte after '\', so they sort together between these two bounds.
template <typename KeyMap>
auto BelowRange(KeyMap& keys, const std::string& lower) {
    // The root's own entry has the empty path, which sorts first; upper_bound steps past it.
    if (lower.empty()) return std::pair(keys.upper_bound(std::string()), keys.end());
    // Starting right after `lower` would be wrong: with "a", "a-b", "a\c" and "ab" stored, "a-b"
    // sorts between "a" and "a\c". The bounds "a\" and "a]" enclose "a\c" alone.
    return std::pair(keys.lower_bound(lower + '\\'), keys.lower_bound(lower + ']'));
}

// Bytes that would break a line or the line's syntax are written as %XX.
std::string Escape(std::string_view s, std::string_view special) {
    // '%' is escaped whatever `special` holds, or Unescape could not tell a literal one from an
    // escape. Bytes from 0x80 up pass unchanged, so UTF-8 text stays readable in the file. With
    // '[' in `special`, "a[b" becomes "a%5Bb".
    static constexpr char kHex[] = "0123456789ABCDEF";
    std::string out;
    for (unsigned char c : s) {
        if (c < 0x20 || c == 0x7F || c == '%' ||
            special.find(static_cast<char>(c)) != std::string_view::npos) {
            out += '%';
            out += kHex[c >> 4];
            out += kHex[c & 15];
        } else {
            out += static_cast<char>(c);
        }
    }
    return out;
}

int HexDigit(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
}

// Reverses Escape. A '%' without two hex digits after it makes the whole text invalid, so the
// caller drops the line instead of storing a damaged name or value.
std::optional<std::string> Unescape(std::string_view s) {
    std::string out;
    for (size_t i = 0; i < s.size(); ++i) {
        if (s[i] != '%') {
            out += s[i];
            continue;
        }
        if (i + 2 >= s.size()) return std::nullopt;
        int hi = HexDigit(s[i + 1]), lo = HexDigit(s[i + 2]);
        if (hi < 0 || lo < 0) return std::nullopt;
        out += static_cast<char>(hi * 16 + lo);
        i += 2;
    }
    return out;
}

// Reads what FormatValue writes; an unknown prefix or malformed data gives nothing. "hex:" with no
// digits is a valid empty binary value.
std::optional<Value> ParseValue(std::string_view data) {
    Value v;
    if (data.starts_with("dword:")) {
        data.remove_prefix(6);
        v.type = ValueType::Dword;
        // Always eight digits as written: fewer are what is left of a cut line.
        if (data.size() != 8) return std::nullopt;
        for (char c : data)
            if (HexDigit(c) < 0) return std::nullopt;
        // The result needs no check: eight hex digits were verified above and their largest value,
        // ffffffff, fits in 32 bits.
        std::from_chars(data.data(), data.data() + data.size(), v.dword, 16);
        return v;
    }
    if (data.starts_with("sz:")) {
        v.type = ValueType::String;
        auto text = Unescape(data.substr(3));
        if (!text) return std::nullopt;
        v.text = std::move(*text);
        return v;
    }
    if (data.starts_with("hex:")) {
        data.remove_prefix(4);
        v.type = ValueType::Binary;
        if (data.size() % 2 != 0) return std::nullopt;
        for (size_t i = 0; i < data.size(); i += 2) {
            int hi = HexDigit(data[i]), lo = HexDigit(data[i + 1]);
            if (hi < 0 || lo < 0) return std::nullopt;
            v.bytes.push_back(static_cast<uint8_t>(hi * 16 + lo));
        }
        return v;
    }
    return std::nullopt;
}

std::string FormatValue(const Value& v) {
    static constexpr char kHex[] = "0123456789abcdef";
    switch (v.type) {
        case ValueType::Dword: {
            std::string s = "dword:00000000";
            uint32_t x = v.dword;
            // Fills the digits from the right, indexes 13 down to 6, leaving the prefix alone. For
            // 42, s[13] becomes 'a' and s[12] becomes '2', which gives "dword:0000002a".
            for (size_t i = s.size(); i-- > 6; x >>= 4) s[i] = kHex[x & 15];
            return s;
        }
        case ValueType::Binary: {
            std::string s = "hex:";
            for (uint8_t b : v.bytes) {
                s += kHex[b >> 4];
                s += kHex[b & 15];
            }
            return s;
        }
        case ValueType::String:
            break;
    }
    // '=' needs no escape here, since Parse splits a line at its first '=' and that one stands
    // before the type prefix.
    return "sz:" + Escape(v.text, "");
}

// An empty HOME counts as unset; the account's entry comes next, then the current folder.
std::string HomeFolder() {
    if (const char* home = std::getenv("HOME"); home && *home) return home;
    if (const passwd* pw = ::getpwuid(::getuid()); pw && pw->pw_dir) return pw->pw_dir;
    return ".";
}

}  // namespace

std::string ConfigFolder() {
    if (const char* dir = std::getenv("PLORIX_CONFIG_HOME"); dir && *dir) return dir;
    if (const char* xdg = std::getenv("XDG_CONFIG_HOME"); xdg && *xdg)
        return std::string(xdg) + "/Plorix2";
    return HomeFolder() + "/.config/Plorix2";
}

std::string HivePath(Hive hive) {
    return ConfigFolder() +
           (hive == Hive::CurrentUser ? "/HKEY_CURRENT_USER.reg" : "/HKEY_CLASSES_ROOT.reg");
}

// A missing file is an empty hive, as on a first run. Any other read failure gives nothing, so
// that Update does not replace an unreadable hive with an almost empty one.
std::optional<HiveImage> HiveImage::Load(Hive hive) {
    const std::string path = HivePath(hive);
    std::string text;
    if (!fileio::ReadWholeFile(path, text)) {
        if (::access(path.c_str(), F_OK) != 0 && errno == ENOENT) return HiveImage(hive);
        return std::nullopt;
    }
    return Parse(hive, text);
}

bool HiveImage::Save() const {
    // The error code only keeps create_directories from throwing. If the folder is still missing,
    // the write below fails and reports it.
    std::error_code ec;
    std::filesystem::create_directories(ConfigFolder(), ec);
    return fileio::WriteFileReplacing(HivePath(hive_), Serialize());
}

HiveImage::Key* HiveImage::FindKey(std::string_view key) {
    return const_cast<Key*>(std::as_const(*this).FindKey(key));
}

// Finds stored entries only: a key known just through its subkeys gives nullptr, as does a refused
// path. Such a key has no values, so value lookups lose nothing.
const HiveImage::Key* HiveImage::FindKey(std::string_view key) const {
    const auto path = NormalPath(key);
    if (!path) return nullptr;
    auto it = keys_.find(Lower(*path));
    return it == keys_.end() ? nullptr : &it->second;
}

bool HiveImage::KeyExists(std::string_view key) const {
    const auto path = NormalPath(key);
    if (!path) return false;
    const std::string lower = Lower(*path);
    // The root exists even in an empty image.
    if (lower.empty() || keys_.contains(lower)) return true;
    auto [first, last] = BelowRange(keys_, lower);
    return first != last;
}

// Takes a path already in normal form. Without an entry of its own, a key is spelled as in its
// first stored descendant: with just "Soft\App" stored, "SOFT" gives "Soft". An unknown path comes
// back as given.
std::string HiveImage::Spelling(const std::string& path) const {
    const std::string lower = Lower(path);
    if (auto it = keys_.find(lower); it != keys_.end()) return it->second.path;
    auto [first, last] = BelowRange(keys_, lower);
    return first != last ? first->second.path.substr(0, path.size()) : path;
}

// Finds or makes the entry for a path already in normal form. The empty path is allowed and gives
// the root an entry, which Write needs for values placed there.
HiveImage::Key& HiveImage::Entry(const std::string& path) {
    const std::string lower = Lower(path);
    if (auto it = keys_.find(lower); it != keys_.end()) return it->second;
    return keys_.emplace(lower, Key{Spelling(path), {}, {}}).first->second;
}

// Succeeds for an existing key too. The root gets no entry here, so an untouched root adds no
// section to the file.
bool HiveImage::CreateKey(std::string_view key) {
    const auto path = NormalPath(key);
    if (!path) return false;
    if (!path->empty()) Entry(*path);
    return true;
}

// Removes the key with everything below it. The root, a refused path and an unknown key give
// false.
bool HiveImage::DeleteKey(std::string_view key) {
    const auto path = NormalPath(key);
    if (!path || path->empty() || !KeyExists(*path)) return false;
    // A key that exists only through its subkeys stays when the last of them goes.
    std::optional<std::string> parent;
    // The spelling must be taken before the erasing, as the deleted branch may be all that spells
    // the parent. With just "A\B" stored, deleting "a\b" leaves an entry "A".
    if (size_t cut = path->rfind('\\'); cut != std::string::npos)
        parent = Spelling(path->substr(0, cut));
    const std::string lower = Lower(*path);
    keys_.erase(lower);
    auto [first, last] = BelowRange(keys_, lower);
    keys_.erase(first, last);
    if (parent && !KeyExists(*parent)) keys_.emplace(Lower(*parent), Key{*parent, {}, {}});
    return true;
}

// Lists direct children once each, including those that exist only through deeper keys, sorted by
// lower-case name. A refused path gives an empty list, like a key without children.
std::vector<std::string> HiveImage::SubKeys(std::string_view key) const {
    const auto path = NormalPath(key);
    if (!path) return {};
    const std::string lower = Lower(*path);
    const size_t skip = lower.empty() ? 0 : lower.size() + 1;
    std::map<std::string, std::string> names;  // by lower-case name
    auto [first, last] = BelowRange(keys_, lower);
    for (auto it = first; it != last; ++it) {
        const std::string_view rest = std::string_view(it->second.path).substr(skip);
        const std::string_view name = rest.substr(0, rest.find('\\'));
        // The same child can return after a sibling, as in "a\b", "a\b-c", "a\b\d", so comparing
        // neighbours would not remove duplicates. The first spelling met is kept.
        names.try_emplace(Lower(name), name);
    }
    std::vector<std::string> out;
    out.reserve(names.size());
    for (auto& [lowerName, name] : names) out.push_back(std::move(name));
    return out;
}

// The pointer leads into `values`; use it before the next Put or Erase on this key, which may move
// the elements.
const Value* HiveImage::Key::Find(std::string_view name) const {
    auto it = positions.find(Lower(name));
    return it == positions.end() ? nullptr : &values[it->second].second;
}

void HiveImage::Key::Put(std::string_view name, Value value) {
    // `positions` maps the lower-case name to an index in `values`, and a new name takes the index
    // about to be appended. A known name keeps its place and first spelling: putting "SPEED" after
    // "Speed" changes the value alone.
    auto [it, added] = positions.try_emplace(Lower(name), values.size());
    if (added)
        values.emplace_back(std::string(name), std::move(value));
    else
        values[it->second].second = std::move(value);
}

// The values after the deleted one move up a place: linear in the key's values.
bool HiveImage::Key::Erase(std::string_view name) {
    auto it = positions.find(Lower(name));
    if (it == positions.end()) return false;
    const size_t gone = it->second;
    positions.erase(it);
    values.erase(values.begin() + static_cast<std::ptrdiff_t>(gone));
    // Keeps the indexes in step with the shifted values: after deleting index 1 of 0, 1, 2, the
    // value at 2 is found at 1.
    for (auto& [lower, position] : positions)
        if (position > gone) --position;
    return true;
}

const Value* HiveImage::Find(std::string_view key, std::string_view name) const {
    const Key* k = FindKey(key);
    return k ? k->Find(name) : nullptr;
}

// A value of another type counts as absent; nothing is converted. ReadString and ReadBinary do the
// same.
std::optional<uint32_t> HiveImage::ReadDword(std::string_view key, std::string_view name) const {
    const Value* v = Find(key, name);
    if (!v || v->type != ValueType::Dword) return std::nullopt;
    return v->dword;
}

std::optional<std::string> HiveImage::ReadString(std::string_view key,
                                                 std::string_view name) const {
    const Value* v = Find(key, name);
    if (!v || v->type != ValueType::String) return std::nullopt;
    return v->text;
}

std::optional<std::vector<uint8_t>> HiveImage::ReadBinary(std::string_view key,
                                                          std::string_view name) const {
    const Value* v = Find(key, name);
    if (!v || v->type != ValueType::Binary) return std::nullopt;
    return v->bytes;
}

// Makes the key if needed and replaces a value of the same name whatever its type was. False means
// the path was refused, and then nothing has changed.
bool HiveImage::Write(std::string_view key, std::string_view name, Value value) {
    const auto path = NormalPath(key);
    if (!path) return false;
    Entry(*path).Put(name, std::move(value));
    return true;
}

bool HiveImage::WriteDword(std::string_view key, std::string_view name, uint32_t value) {
    Value v;
    v.type = ValueType::Dword;
    v.dword = value;
    return Write(key, name, std::move(v));
}

bool HiveImage::WriteString(std::string_view key, std::string_view name, std::string_view value) {
    Value v;
    v.type = ValueType::String;
    v.text = value;
    return Write(key, name, std::move(v));
}

bool HiveImage::WriteBinary(std::string_view key, std::string_view name,
                            std::vector<uint8_t> value) {
    Value v;
    v.type = ValueType::Binary;
    v.bytes = std::move(value);
    return Write(key, name, std::move(v));
}

// The key stays, even when its last value goes.
bool HiveImage::DeleteValue(std::string_view key, std::string_view name) {
    Key* k = FindKey(key);
    return k && k->Erase(name);
}

// [key path]
// name=dword:0000002a | name=sz:text | name=hex:0a1b
std::string HiveImage::Serialize() const {
    fileio::TextFileWriter out;
    out.Line(kHeader);
    for (const auto& [lower, key] : keys_) {
        // Brackets inside a path are escaped, leaving the outer pair as the line's only ones.
        out.Line("[" + Escape(key.path, "[]") + "]");
        // In a name, '=' would end it early, and a leading '[' or ';' would make the line read as
        // a key or a comment. Values keep the order in which they were first added.
        for (const auto& [name, value] : key.values)
            out.Line(Escape(name, "=[;") + "=" + FormatValue(value));
    }
    return out.text();
}

// Skips lines it can't read and carries on, so one damaged line costs no more than its own key or
// value. If a key or name occurs twice, the entries merge and the later value wins.
HiveImage HiveImage::Parse(Hive hive, std::string_view text) {
    HiveImage image(hive);
    std::optional<std::string> current;
    // The current key's entry, made at its first value (the root has none until then). Entries
    // stay where they are while others are added, and none is removed here.
    Key* currentKey = nullptr;
    size_t pos = 0;
    while (pos < text.size()) {
        // A line without its end is what is left of a cut file: not a whole line.
        const size_t end = text.find('\n', pos);
        if (end == std::string_view::npos) break;
        std::string_view line = text.substr(pos, end - pos);
        pos = end + 1;
        if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
        if (line.empty() || line.front() == ';') continue;
        if (line.front() == '[') {
            // Cleared before the line is checked: values under an unreadable key line are dropped
            // rather than added to the key before it.
            current.reset();
            currentKey = nullptr;
            if (line.size() < 2 || line.back() != ']') continue;
            auto path = Unescape(line.substr(1, line.size() - 2));
            if (path && image.CreateKey(*path)) current = NormalPath(*path);
            continue;
        }
        if (!current) continue;
        size_t eq = line.find('=');
        if (eq == std::string_view::npos) continue;
        auto name = Unescape(line.substr(0, eq));
        auto value = ParseValue(line.substr(eq + 1));
        if (!name || !value) continue;
        if (!currentKey) currentKey = &image.Entry(*current);
        currentKey->Put(*name, std::move(*value));
    }
    return image;
}

// `change` runs on a freshly loaded image, so it sees what earlier updates saved; the image is
// saved even if nothing changed. It must not call Update itself: the inner call would open the
// lock file anew and wait for the lock the outer one holds.
bool Update(Hive hive, const std::function<void(HiveImage&)>& change) {
    std::error_code ec;
    std::filesystem::create_directories(ConfigFolder(), ec);
    // The lock has a file of its own because saving renames a new file over the hive, and a lock
    // on the hive would stay with the replaced one.
    const std::string lockPath = ConfigFolder() + "/registry.lock";
    // O_CLOEXEC keeps a program started meanwhile from inheriting the descriptor and holding the
    // lock after this call ends.
    int fd = ::open(lockPath.c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0644);
    if (fd < 0) return false;
    bool ok = false;
    // A signal may interrupt the wait; the request is then repeated.
    while (::flock(fd, LOCK_EX) != 0 && errno == EINTR) {
    }
    if (auto image = HiveImage::Load(hive)) {
        change(*image);
        ok = image->Save();
    }
    ::close(fd);  // releases the lock
    return ok;
}

}  // namespace registry
