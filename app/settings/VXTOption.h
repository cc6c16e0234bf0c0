// VXTOption: the map program's settings, one object for the whole program (pOption). The
// constructor sets the defaults and reads the registry key "Software\Tavrel\Plorix2" of the
// current user; the destructor writes every value back. In between the forms read and change
// the fields in memory only. Texts are Shift-JIS bytes.
#pragma once

#include <array>
#include <cstdint>
#include <string>

class VXTOption {
  public:
    static constexpr std::array<int32_t, 8> kDefaultPenColor = {
        0x0000FF, 0xFF0000, 0xFF00FF, 0xFFFF00, 0x008080, 0x00FF00, 0x00FFFF, 0x008000};

    int32_t GPSModelID = 119;
    std::string MapPath;
    std::string PlorixDataPath;
    std::string ExportDataPath;
    std::string ImportDataPath;
    int32_t CommPort = 1;  // 0 USB, 1..8 COM1..COM8
    std::array<int32_t, 8> PenColor = kDefaultPenColor;
    int32_t PenWidth = 1;
    int32_t WaypointColor = 0xFF0000;
    int32_t RoutePenWidth = 2;
    std::string TraceMark = "HANGGLIDER";
    std::string DatumName = "Tokyo";
    int32_t TextCoordinateFormat = 3;  // 1 degrees, 2 degrees-minutes, 3 d-m-s, 4 UTM
    int32_t defaultWaypointSymbol = 18;
    int32_t defaultWaypointDspl = 3;
    int32_t MaxBaudrate = 115200;

    VXTOption();
    ~VXTOption();
    VXTOption(const VXTOption&) = delete;
    VXTOption& operator=(const VXTOption&) = delete;

    // Stores the port only when it lies in 0..8; answers the argument either way.
    int32_t SetCommPort(int32_t port);
    int32_t GetCommPort() const { return CommPort; }
    void SetMapPath(const std::string& text) { MapPath = text; }
    void SetPlorixDataPath(const std::string& text) { PlorixDataPath = text; }
    void SetImportDataPath(const std::string& text) { ImportDataPath = text; }
    void SetExportDataPath(const std::string& text) { ExportDataPath = text; }
    void SetDatumName(const std::string& text) { DatumName = text; }
    void SetTraceMark(const std::string& text) { TraceMark = text; }
};

// The program's one settings object, from the main frame's creation to its destruction.
extern VXTOption* pOption;
