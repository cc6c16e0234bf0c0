#include "control/nmea/NmeaDecoder.h"

#include <algorithm>
#include <cmath>
#include <ctime>
#include <limits>
#include <optional>
#include <vector>

#include "CommonLib/NumberText.h"
#include "control/base/TextTokenizer.h"

namespace {

// Field counts of the standard layouts, sentence name included, later additions not counted.
constexpr size_t kRmcFields = 12;
constexpr size_t kRmcDateFields = 10;  // up to the date
constexpr size_t kGgaFields = 15;

struct Body {
    std::string_view text;  // from "$" up to the checksum or the line end
    bool verified;          // it carried a matching "*hh"
};

int HexDigit(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    return -1;
}

std::optional<Body> CheckLine(std::string_view line) {
    while (!line.empty() && (line.back() == '\n' || line.back() == '\r')) line.remove_suffix(1);
    if (line.empty() || line.front() != '$') return std::nullopt;
    for (size_t i = 0; i < line.size(); ++i) {
        const auto c = static_cast<unsigned char>(line[i]);
        if (c < 0x20 || c > 0x7E || (i > 0 && c == '$')) return std::nullopt;
    }
    const size_t star = line.find('*');
    if (star == std::string_view::npos) return Body{line, false};
    if (star + 3 != line.size()) return std::nullopt;
    const int high = HexDigit(line[star + 1]);
    const int low = HexDigit(line[star + 2]);
    if (high < 0 || low < 0) return std::nullopt;
    unsigned sum = 0;
    for (size_t i = 1; i < star; ++i) sum ^= static_cast<unsigned char>(line[i]);
    if (sum != static_cast<unsigned>(high * 16 + low)) return std::nullopt;
    return Body{line.substr(0, star), true};
}

// A plain decimal as receivers write it: optional minus, digits, optional fraction.
bool IsDecimal(std::string_view s) {
    if (!s.empty() && s.front() == '-') s.remove_prefix(1);
    bool digit = false;
    bool point = false;
    for (char c : s) {
        if (c >= '0' && c <= '9') {
            digit = true;
        } else if (c == '.' && !point) {
            point = true;
        } else {
            return false;
        }
    }
    return digit;
}

// Empty gives 0; nothing when the field is not a decimal.
std::optional<double> DecimalField(std::string_view s) {
    if (s.empty()) return 0.0;
    double v = 0;
    if (!IsDecimal(s) || !numtext::ParseDouble(s, v)) return std::nullopt;
    return v;
}

// ddmm.mmmm (or dddmm.mmmm) into degrees; nothing when it is no angle of at most `limit`.
std::optional<double> AngleField(std::string_view s, double limit) {
    const std::optional<double> x = DecimalField(s);
    if (!x || *x < 0) return std::nullopt;
    const double d = std::trunc(*x * 0.01);
    const double minutes = *x - d * 100;
    const double degrees = minutes * 0.016666666666666666 + d;
    if (minutes >= 60 || degrees > limit) return std::nullopt;
    return degrees;
}

// The hemisphere letter that goes with a coordinate; an empty coordinate takes any.
bool HemisphereFits(std::string_view coordinate, std::string_view letter, char plus, char minus) {
    if (coordinate.empty()) return true;
    return letter.size() == 1 && (letter[0] == plus || letter[0] == minus);
}

int TwoDigits(std::string_view s, size_t at) {
    return numtext::LeadingInt(s.substr(at, 2));
}

class Fields {
  public:
    explicit Fields(std::string_view body) : tokenizer_(body, ",") {
        fields_.reserve(static_cast<size_t>(tokenizer_.Count()));
        for (auto f = tokenizer_.First(); f; f = tokenizer_.Next()) fields_.push_back(*f);
        // The tokenizer yields no empty token after a trailing separator; the field is there.
        while (fields_.size() < static_cast<size_t>(tokenizer_.Count())) fields_.emplace_back();
    }
    size_t size() const { return fields_.size(); }
    bool Has(size_t i) const { return i < fields_.size(); }
    std::string_view operator[](size_t i) const { return Has(i) ? fields_[i] : std::string_view{}; }

  private:
    TextTokenizer tokenizer_;
    std::vector<std::string_view> fields_;
};

}  // namespace

NmeaSentence NmeaDecoder::Handle(std::string_view line) {
    const std::optional<Body> body = CheckLine(line);
    if (!body) return NmeaSentence::Refused;
    const std::string_view name = body->text.substr(0, 6);
    if (body->text.size() > 6 && body->text[6] != ',') return NmeaSentence::Ignored;
    if (name == "$GPRMC") return ParseRMC(body->text, body->verified);
    if (name == "$GPGGA") return ParseGGA(body->text, body->verified);
    if (name == "$GPGSV") return ParseGSV(body->text);
    if (name == "$GPGSA") return ParseGSA(body->text);
    return NmeaSentence::Ignored;
}

NmeaSentence NmeaDecoder::ParseRMC(std::string_view body, bool verified) {
    // fields: 1 time hhmmss, 2 status, 3 latitude ddmm.mmmm, 4 N/S, 5 longitude dddmm.mmmm,
    // 6 E/W, 7 speed in knots, 8 course, 9 date ddmmyy
    const Fields f(body);
    // Without a checksum only the full layout shows that the line was not cut short; with one,
    // every field up to the date must still be there.
    if (f.size() < (verified ? kRmcDateFields : kRmcFields)) return NmeaSentence::Refused;
    const std::optional<double> latitude = AngleField(f[3], 90);
    const std::optional<double> longitude = AngleField(f[5], 180);
    const std::optional<double> knots = DecimalField(f[7]);
    const std::optional<double> course = DecimalField(f[8]);
    if (!latitude || !longitude || !knots || !course || *knots < 0 || *course < 0 ||
        !HemisphereFits(f[3], f[4], 'N', 'S') || !HemisphereFits(f[5], f[6], 'E', 'W'))
        return NmeaSentence::Refused;

    fix_.valid = f[2].starts_with('A') ? 1 : 0;
    fix_.latitude = f[4] == "S" ? -*latitude : *latitude;
    fix_.longitude = f[6] == "W" ? -*longitude : *longitude;
    fix_.speed = *knots * 1.852;
    fix_.course = static_cast<int32_t>(std::min(*course, 1e6));
    const std::string_view timeOfDay = f[1].size() >= 6 ? f[1] : std::string_view{};
    const std::string_view date = f[9];
    if (date.size() < 6) return NmeaSentence::Rmc;  // the time stays as it was

    std::tm t{};
    if (!timeOfDay.empty()) {
        t.tm_hour = TwoDigits(timeOfDay, 0);
        t.tm_min = TwoDigits(timeOfDay, 2);
        t.tm_sec = TwoDigits(timeOfDay, 4);
    }
    t.tm_mday = TwoDigits(date, 0);
    t.tm_mon = TwoDigits(date, 2) - 1;
    t.tm_year = 2000 + TwoDigits(date, 4) - 1900;
    t.tm_isdst = -1;
    const std::time_t local = std::mktime(&t);
    // The event carries a 32-bit time: dates from 2038 on cannot be given.
    fix_.time = local == static_cast<std::time_t>(-1) || local < 0 ||
                        local > std::numeric_limits<int32_t>::max()
                    ? kNoTime
                    : static_cast<int32_t>(local);
    return NmeaSentence::Rmc;
}

NmeaSentence NmeaDecoder::ParseGGA(std::string_view body, bool verified) {
    const Fields f(body);
    if (!verified && f.size() < kGgaFields) return NmeaSentence::Refused;
    const std::optional<double> altitude = DecimalField(f[9]);
    if (!altitude) return NmeaSentence::Refused;
    // Field 9 is the antenna altitude; a sentence cut before it has none.
    fix_.altitude = f.Has(9) ? *altitude : -9999.0;
    return NmeaSentence::Gga;
}

NmeaSentence NmeaDecoder::ParseGSA(std::string_view body) {
    const Fields f(body);
    {
        std::lock_guard lock(satelliteMutex_);
        satellites_.fill(SatelliteEntry{});
    }
    if (!f.Has(2)) return NmeaSentence::Gsa;
    for (size_t i = 0; i < activePrns_.size(); ++i) {
        activePrns_[i] = 0;
        if (!f.Has(3 + i)) break;
        const int prn = numtext::LeadingInt(f[3 + i]);
        if (prn >= 1) activePrns_[i] = prn;
    }
    return NmeaSentence::Gsa;
}

NmeaSentence NmeaDecoder::ParseGSV(std::string_view body) {
    // fields: 1 total messages, 2 message number, 3 satellites in view, then groups of four:
    // PRN, elevation, azimuth, SNR
    const Fields f(body);
    if (!f.Has(3)) return NmeaSentence::Ignored;
    std::lock_guard lock(satelliteMutex_);
    satellitesInView_ = std::max(0, numtext::LeadingInt(f[3]));
    if (numtext::LeadingInt(f[2]) == 1) satellites_.fill(SatelliteEntry{});
    const auto freeEntry = std::find_if(satellites_.begin(), satellites_.end(),
                                        [](const SatelliteEntry& e) { return e.prn == 0; });
    // With more satellites in view than entries, the later ones are left out rather than
    // written over the first.
    size_t entry = static_cast<size_t>(freeEntry - satellites_.begin());
    for (size_t field = 4; entry < satellites_.size() && field < 20; ++entry) {
        SatelliteEntry& e = satellites_[entry];
        for (int16_t* value : {&e.prn, &e.elevation, &e.azimuth, &e.signal}) {
            if (!f.Has(field)) return NmeaSentence::Gsv;
            *value = static_cast<int16_t>(numtext::LeadingInt(f[field++]));
        }
    }
    return NmeaSentence::Gsv;
}

int32_t NmeaDecoder::GetNumSatellite() const {
    std::lock_guard lock(satelliteMutex_);
    return satellitesInView_;
}

bool NmeaDecoder::GetSatelliteData(int32_t n, SatelliteEntry& out) const {
    std::lock_guard lock(satelliteMutex_);
    if (n < 0 || n >= satellitesInView_ || n >= kSatelliteSlots) return false;
    out = satellites_[static_cast<size_t>(n)];
    return true;
}
