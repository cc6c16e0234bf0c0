#include "app/settings/VXTOption.h"

#include <algorithm>
#include <cstdio>

#include "platform/CodePage.h"
#include "platform/Registry.h"

namespace {

using registry::Hive;
using registry::HiveImage;
using registry::ValueType;

bool ValidPort(int32_t port) {
    return port >= 0 && port < int32_t(VXTOption::kCommPortNames.size());
}
bool ValidBaudrate(int32_t rate) {
    return VXTOption::IsListedBaudrate(rate);
}

// One value of the key. A number and a text field are exclusive; neither means the palette.
struct Setting {
    std::string_view name;
    int32_t VXTOption::*number = nullptr;
    std::string VXTOption::*text = nullptr;
    bool (*inRange)(int32_t) = nullptr;
};

// In the order the key lists them.
const Setting kSettings[] = {
    {"GPSModelID", &VXTOption::GPSModelID},
    {"MapPath", nullptr, &VXTOption::MapPath},
    {"PlorixDataPath", nullptr, &VXTOption::PlorixDataPath},
    {"ExportDataPath", nullptr, &VXTOption::ExportDataPath},
    {"ImportDataPath", nullptr, &VXTOption::ImportDataPath},
    {"CommPort", &VXTOption::CommPort, nullptr, ValidPort},
    {"PenColor"},
    {"PenWidth", &VXTOption::PenWidth},
    {"WaypointColor", &VXTOption::WaypointColor},
    {"RoutePenWidth", &VXTOption::RoutePenWidth},
    {"TraceMark", nullptr, &VXTOption::TraceMark},
    {"DatumName", nullptr, &VXTOption::DatumName},
    {"TextCoordinateFormat", &VXTOption::TextCoordinateFormat},
    {"defaultWaypointSymbol", &VXTOption::defaultWaypointSymbol},
    {"defaultWaypointDspl", &VXTOption::defaultWaypointDspl},
    {"MaxBaudrate", &VXTOption::MaxBaudrate, nullptr, ValidBaudrate},
};

constexpr size_t kPaletteBytes = sizeof(VXTOption::PenColor);

// A binary value of at most 32 bytes lies over the start of the palette, one little-endian
// colour every four bytes; a shorter one leaves the later colours as they are. A longer value,
// or a text or number, gives the default palette.
void ReadPalette(const registry::Value* value, std::array<int32_t, 8>& palette) {
    if (!value) return;
    if (value->type != ValueType::Binary || value->bytes.size() > kPaletteBytes) {
        palette = VXTOption::kDefaultPenColor;
        return;
    }
    for (size_t i = 0; i < value->bytes.size(); ++i) {
        const unsigned shift = 8 * (i % 4);
        auto colour = static_cast<uint32_t>(palette[i / 4]);
        colour = (colour & ~(0xFFu << shift)) | (uint32_t{value->bytes[i]} << shift);
        palette[i / 4] = static_cast<int32_t>(colour);
    }
}

std::vector<uint8_t> PaletteBytes(const std::array<int32_t, 8>& palette) {
    std::vector<uint8_t> bytes;
    bytes.reserve(kPaletteBytes);
    for (int32_t colour : palette)
        for (unsigned shift = 0; shift < 32; shift += 8)
            bytes.push_back(static_cast<uint8_t>(static_cast<uint32_t>(colour) >> shift));
    return bytes;
}

}  // namespace

VXTOption::VXTOption() {
    Load();
}

VXTOption::~VXTOption() {
    if (!Save())
        std::fprintf(stderr, "Plorix2: the settings could not be written to %s\n",
                     registry::HivePath(Hive::CurrentUser).c_str());
}

// Runs once, on the defaults: a value that is missing or unusable keeps its default, which is
// also its fallback.
void VXTOption::Load() {
    const std::optional<HiveImage> hive = HiveImage::Load(Hive::CurrentUser);
    if (!hive || !hive->KeyExists(kRegistryKey)) return;
    for (const Setting& s : kSettings) {
        const registry::Value* value = hive->Find(kRegistryKey, s.name);
        if (s.number) {
            if (!value || value->type != ValueType::Dword) continue;
            const auto number = static_cast<int32_t>(value->dword);
            if (!s.inRange || s.inRange(number)) this->*s.number = number;
        } else if (s.text) {
            // A missing text is empty; the store keeps UTF-8, the fields Shift-JIS.
            if (!value)
                (this->*s.text).clear();
            else if (value->type == ValueType::String)
                this->*s.text = codepage::Utf8ToCp932(
                    std::string_view(value->text).substr(0, value->text.find('\0')));
        } else {
            ReadPalette(value, PenColor);
        }
    }
    if (TraceMark.empty()) TraceMark = "HANGGLIDER";
    if (DatumName.empty()) DatumName = "Tokyo";
}

bool VXTOption::Save() const {
    return registry::Update(Hive::CurrentUser, [this](HiveImage& hive) {
        hive.CreateKey(kRegistryKey);
        for (const Setting& s : kSettings) {
            if (s.number)
                hive.WriteDword(kRegistryKey, s.name, static_cast<uint32_t>(this->*s.number));
            else if (s.text)
                hive.WriteString(kRegistryKey, s.name, codepage::Cp932ToUtf8(this->*s.text));
            else
                hive.WriteBinary(kRegistryKey, s.name, PaletteBytes(PenColor));
        }
    });
}

int32_t VXTOption::SetCommPort(int32_t port) {
    if (ValidPort(port)) CommPort = port;
    return port;
}

std::string_view VXTOption::CommPortName(int32_t port) {
    return ValidPort(port) ? kCommPortNames[static_cast<size_t>(port)] : std::string_view();
}

bool VXTOption::IsListedBaudrate(int32_t rate) {
    return std::find(kMaxBaudrates.begin(), kMaxBaudrates.end(), rate) != kMaxBaudrates.end();
}
