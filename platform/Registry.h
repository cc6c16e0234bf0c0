// A registry of our own: keys with typed values (DWORD, string, binary) in two hives, the
// current user's settings ("Software\Tavrel\Plorix2") and the class registrations (class ids
// and ProgIDs of components, with the library that serves them).
//
// Each hive is one text file in the user's configuration folder: $PLORIX_CONFIG_HOME when set
// (tests point it at a folder of their own), else $XDG_CONFIG_HOME/Plorix2, else
// ~/.config/Plorix2. A hive is read whole, changed in memory and written back whole through a
// temporary file and a rename, so a reader never sees half a file. Key and value names compare
// without regard to ASCII case, as on the platform this stands in for.
#pragma once

#include <cstdint>
#include <functional>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace registry {

enum class Hive { CurrentUser, ClassesRoot };

// The numbers are the platform's value type codes.
enum class ValueType : uint32_t { String = 1, Binary = 3, Dword = 4 };

struct Value {
    ValueType type = ValueType::String;
    uint32_t dword = 0;
    std::string text;            // String: UTF-8
    std::vector<uint8_t> bytes;  // Binary
};

std::string ConfigFolder();
std::string HivePath(Hive hive);

// All keys and values of one hive in memory. Key paths are names joined by '\'; the empty
// path is the hive's root, and a value with the empty name is the key's default value. As on
// the platform, a name holds at most 255 characters and a path at most 512 names; a longer
// path names no key and cannot be created.
class HiveImage {
  public:
    explicit HiveImage(Hive hive) : hive_(hive) {}

    // The hive as stored; a hive never written is empty. Nothing when the file exists but
    // cannot be read or is not a regular file. Lines that do not parse are skipped, and so is
    // a last line without its line end (what is left of a cut file).
    static std::optional<HiveImage> Load(Hive hive);
    // Writes the whole hive (creating the folder); false when any step failed, and then the
    // previous file is intact.
    bool Save() const;

    bool KeyExists(std::string_view key) const;
    // Creates the key and every key above it; false when the path is beyond the bounds.
    bool CreateKey(std::string_view key);
    // Deletes the key with every key below it; false when it did not exist.
    bool DeleteKey(std::string_view key);
    // Names of the keys directly below `key`.
    std::vector<std::string> SubKeys(std::string_view key) const;

    const Value* Find(std::string_view key, std::string_view name) const;
    // A value of the asked type; nothing when it is missing or of another type.
    std::optional<uint32_t> ReadDword(std::string_view key, std::string_view name) const;
    std::optional<std::string> ReadString(std::string_view key, std::string_view name) const;
    std::optional<std::vector<uint8_t>> ReadBinary(std::string_view key,
                                                   std::string_view name) const;
    // Create the key when needed and replace a value of the same name; false when the key's
    // path is beyond the bounds.
    bool WriteDword(std::string_view key, std::string_view name, uint32_t value);
    bool WriteString(std::string_view key, std::string_view name, std::string_view value);
    bool WriteBinary(std::string_view key, std::string_view name, std::vector<uint8_t> value);
    bool DeleteValue(std::string_view key, std::string_view name);

    std::string Serialize() const;
    static HiveImage Parse(Hive hive, std::string_view text);

  private:
    struct Key {
        std::string path;  // as first written
        // In the order first written, each name as first written.
        std::vector<std::pair<std::string, Value>> values;
        // Position in `values` by lower-case name, so that a key with many values is read and
        // written in n log n rather than searched from the start for each value.
        std::map<std::string, size_t> positions;

        const Value* Find(std::string_view name) const;
        // Replaces the value's contents under the name it was first written with, else adds it.
        void Put(std::string_view name, Value value);
        bool Erase(std::string_view name);
    };
    Key* FindKey(std::string_view key);
    const Key* FindKey(std::string_view key) const;
    // The spelling of an existing key's path, from its own entry or from a key below it.
    std::string Spelling(const std::string& path) const;
    // The key's own entry, made when it so far existed only above other keys or not at all.
    Key& Entry(const std::string& path);
    bool Write(std::string_view key, std::string_view name, Value value);

    Hive hive_;
    // By lower-case path. A key that exists only above others has no entry of its own, so a
    // deep path is kept (and written) once, not once for each key above it.
    std::map<std::string, Key> keys_;
};

// Loads the hive, applies `change` and saves it, holding an exclusive lock of the folder so
// that two processes never lose each other's changes. False when it could not be read or
// written.
bool Update(Hive hive, const std::function<void(HiveImage&)>& change);

}  // namespace registry
