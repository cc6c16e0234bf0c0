// VXTOption: the map program's settings, one object for the whole program (the frame's). The
// constructor sets the defaults and reads the registry key "Software\Tavrel\Plorix2" of the
// current user; the destructor writes every value back. In between the forms read and change
// the fields in memory only. Texts are Shift-JIS bytes.
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <string_view>

class VXTOption {
  public:
    static constexpr std::string_view kRegistryKey = "Software\\Tavrel\\Plorix2";
    static constexpr std::array<int32_t, 8> kDefaultPenColor = {
        0x0000FF, 0xFF0000, 0xFF00FF, 0xFFFF00, 0x008080, 0x00FF00, 0x00FFFF, 0x008000};
    // The receiver ports in the order of every port list: index = CommPort.
    static constexpr std::array<std::string_view, 9> kCommPortNames = {
        "USB", "COM1", "COM2", "COM3", "COM4", "COM5", "COM6", "COM7", "COM8"};
    // The speeds a transfer may be limited to, as the preference dialog lists them.
    static constexpr std::array<int32_t, 7> kMaxBaudrates = {115200, 57600, 38400, 28800,
                                                             19200,  14400, 9600};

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

    // Defaults, then every value the key holds. A value of the wrong type, or out of range
    // (a port outside 0..8, a speed not listed above), keeps its default.
    VXTOption();
    // Save(); a failure is written to stderr.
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

    // Writes all sixteen values into the key, creating it. The settings file is replaced as a
    // whole, so it holds either every new value or the previous file; false when it was not
    // written (a settings file that cannot be read is left alone).
    bool Save() const;

    // "USB", "COM1" .. "COM8"; empty for any other port.
    static std::string_view CommPortName(int32_t port);
    static bool IsListedBaudrate(int32_t rate);

  private:
    void Load();
};
