// The methods of _DZelnik: each forwards to `data` with the current property values, converting
// texts at the boundary, or gives its no-data answer when `data` is missing.
#include <algorithm>
#include <cstdint>
#include <cstring>
#include <string>

#include "control/base/TextField.h"
#include "control/com/ZelnikCtrl.h"
#include "control/com/ZelnikIds.h"
#include "platform/CodePage.h"

namespace {

// Each coordinate getter answers this value when there is no data object or the index is out of
// range. It lies outside every valid latitude and longitude, so a client can tell it from a real
// position.
constexpr double kNoPosition = -9999.9;
// Text fields of the stores, without their terminating NUL.
constexpr size_t kIdentBytes = 23;  // track name, waypoint ident
constexpr size_t kTextBytes = 63;   // comment, route name
// No text of the control is longer; a longer answer is cut rather than trusted.
constexpr int32_t kMaxTextBytes = 4096;
const std::u16string kError = u"ERROR";

// A text of the data object as UTF-16; a null text (no such record) is empty.
std::u16string FromData(const char* text) {
    if (!text) return {};
    // The scan for the terminator stops after 4096 bytes, so a text without a NUL in that span is
    // read no further and converted at that length.
    return codepage::Cp932ToUtf16(std::string_view(text, strnlen(text, kMaxTextBytes)));
}

// A text for the data object: code page 932, cut to `limit` bytes without splitting a
// double-byte character.
std::string ToData(std::u16string_view text, size_t limit = SIZE_MAX) {
    // The conversion comes before the cut because the limit counts code page 932 bytes, not UTF-16
    // units. Twelve double-byte characters make 24 bytes, so under the 23-byte limit of an ident
    // eleven of them remain, 22 bytes. When no NUL is found, find answers npos and the min turns
    // that into the present size, so the first resize changes nothing.
    std::string sjis = codepage::Utf16ToCp932(text);
    // A NUL inside the text ends it, as it would in the store's field.
    sjis.resize(std::min(sjis.find('\0'), sjis.size()));
    // With the default limit of SIZE_MAX no text is long enough to be cut, which is what the
    // lookups by name rely on.
    sjis.resize(textfield::CutLength(sjis, limit));
    return sjis;
}

// The name getters of the datum: asked first for the length, then into a buffer one byte
// longer.
template <typename Get>
std::u16string CopiedName(Get get) {
    // The first call passes no buffer and wants only the length. Clamping turns a negative answer
    // into 0 and caps a large one at 4096, so the allocation below stays bounded.
    const int32_t length = std::clamp(get(nullptr, 0), 0, kMaxTextBytes);
    // The extra byte holds the terminator: a length of 5 gives a buffer of 6 bytes, and the second
    // call is told 6.
    std::string buffer(static_cast<size_t>(length) + 1, '\0');
    // The second answer can differ from the first if the name changed in between. Clamping it to
    // the first length keeps the resize below from growing the text past what was fetched.
    const int32_t copied = std::clamp(get(buffer.data(), length + 1), 0, length);
    buffer.resize(static_cast<size_t>(copied));
    // Passing c_str makes the text end at its first NUL, even if the getter reported more bytes
    // than it filled with text.
    return FromData(buffer.c_str());
}

}  // namespace

// Dereferences `data` without a test, so callers must check `data` first, as the getters below do
// by the order of their conditions. With three waypoints the numbers 0 to 2 pass.
bool CZelnikCtrl::WaypointInRange(int32_t no) const {
    return no >= 0 && no < data->GetWaypointCount();
}

// The order of the tests matters: the waypoint count is asked only for a route number already
// known to be in range. Like WaypointInRange, it needs `data` to be present.
bool CZelnikCtrl::RouteWaypointInRange(int32_t rno, int32_t wno) const {
    return rno >= 0 && rno < data->GetRouteCount() && wno >= 0 &&
           wno < data->GetRouteWaypointCount(rno);
}

// ---- Identification and transfers ----

int32_t CZelnikCtrl::DownloadTrack() {
    return data ? data->DownloadTrack(Settings()) : 0;  // without data a failure, never a success
}

int32_t CZelnikCtrl::GetVersion() {
    return zelnik::kVersion;
}

// The downloads hand the data object's own result code to the client unchanged, while the uploads
// further down reduce theirs to a bool.
int32_t CZelnikCtrl::DownloadWaypoint() {
    return data ? data->DownloadWaypoint(Settings()) : 0;
}

int32_t CZelnikCtrl::DownloadRoute() {
    return data ? data->DownloadRoute(Settings()) : 0;
}

// The text tells three outcomes apart: "ERROR" without a data object, empty when the read failed,
// and otherwise the receiver's description, which may itself be empty. In the first two cases the
// ID is -1. Both pointers are optional, and a null one is skipped.
std::u16string CZelnikCtrl::ReadProductID(int32_t* id, int32_t* ver) {
    if (!data) {
        if (id) *id = -1;
        return kError;
    }
    // The results go into locals first because the data object fills references, while the client
    // may have passed null for either pointer.
    int32_t productId = -1;
    int32_t version = -1;
    char description[64] = {};
    // Only the answer 1 is a success. ZubData::ReadProductID can fail after the product data has
    // arrived, with the ID already filled in, so the failure branch writes a literal -1 instead of
    // passing productId on.
    if (data->ReadProductID(Settings(), productId, version, description) != 1) {
        // The cause is left for GetErrorCode; the version stays as the caller had it.
        if (id) *id = -1;
        return {};
    }
    // This is the ID the receiver sent. It stays intact in the local even where
    // ZubData::ReadProductID has set its own field to 0, so the call below can select the row by
    // the real number.
    if (id) *id = productId;
    // A known ID selects its row of the model table, also over the capability mode.
    data->SetProductID(productId);
    if (ver) *ver = version;
    // Ends the text inside the array whatever was copied into it, leaving room for at most 63
    // characters.
    description[sizeof description - 1] = '\0';
    return FromData(description);
}

// Only an answer of exactly 1 becomes true. Every other code of the data object, and a missing
// data object, becomes false, and this holds for all four uploads.
bool CZelnikCtrl::UploadTrack() {
    return data && data->UploadTrack(Settings()) == 1;
}

bool CZelnikCtrl::UploadWaypoint() {
    return data && data->UploadWaypoint(Settings()) == 1;
}

bool CZelnikCtrl::UploadRoute() {
    return data && data->UploadRoute(Settings()) == 1;
}

bool CZelnikCtrl::UploadSingleRoute(int16_t rno) {
    return data && data->UploadSingleRoute(rno, Settings()) == 1;
}

bool CZelnikCtrl::SetProductID(int32_t id) {
    return data && data->SetProductID(id);
}

void CZelnikCtrl::AbortTransfer() {
    if (data) data->AbortTransfer();
}

// Reads the code the data object last recorded. A client asks here for the cause after a transfer
// has failed, for example when ReadProductID gave an empty text.
int32_t CZelnikCtrl::GetErrorCode() {
    return data ? data->lastError : -1;
}

void CZelnikCtrl::SetLimitSpeed(int32_t speed) {
    if (data) data->SetLimitSpeed(speed);
}

// ---- Track store ----

int32_t CZelnikCtrl::GetTrackCount() {
    return data ? data->GetTrackCount() : 0;
}

// Texts need no range check at this level: a null from the data object becomes an empty text in
// FromData, while "ERROR" is kept for the missing data object.
std::u16string CZelnikCtrl::GetTrackName(int32_t tno) {
    return data ? FromData(data->GetTrackName(tno)) : kError;
}

int32_t CZelnikCtrl::GetTrackSegmentCount(int32_t tno) {
    return data ? data->GetTrackSegmentCount(tno) : 0;
}

// The three pointers are dereferenced into references for the data object, so all must be present.
// If one is null the method answers false before anything is written, even to the other two.
bool CZelnikCtrl::GetTrackPosition(int32_t tno, int32_t sno, int32_t dno, double* lat, double* lon,
                                   double* alt) {
    if (!data || !lat || !lon || !alt) return false;
    return data->GetTrackPosition(tno, sno, dno, *lat, *lon, *alt);
}

bool CZelnikCtrl::AddTrackSegment(int32_t tno) {
    return data && data->AddTrackSegment(tno);
}

bool CZelnikCtrl::AddTrackData(int32_t tno, int32_t sno, double lat, double lon, double alt,
                               int32_t t) {
    // The time crosses as a signed 32-bit value and is stored as the same 32 bits.
    return data && data->AddTrackData(tno, sno, lat, lon, alt, static_cast<uint32_t>(t));
}

void CZelnikCtrl::DeleteTrackAll() {
    if (data) data->DeleteTrackAll();
}

// The converted string is a temporary that lives until the end of this full expression, so the
// pointer handed over is valid only during the call. The other Add methods pass their texts in the
// same way.
bool CZelnikCtrl::AddTrack(std::u16string_view name) {
    return data && data->AddTrack(ToData(name, kIdentBytes).c_str());
}

int32_t CZelnikCtrl::GetTrackDataCount(int32_t tno) {
    return data ? data->GetTrackDataCount(tno) : 0;
}

int32_t CZelnikCtrl::GetTrackSegmentDataCount(int32_t tno, int32_t sno) {
    return data ? data->GetTrackSegmentDataCount(tno, sno) : 0;
}

// The counterpart of the cast in AddTrackData. A stored time of 3000000000 reaches the client as
// -1294967296, and passing that number back to AddTrackData restores the same 32 bits.
int32_t CZelnikCtrl::GetTrackGarminTime(int32_t tno, int32_t sno, int32_t dno) {
    return data ? static_cast<int32_t>(data->GetTrackGarminTime(tno, sno, dno)) : 0;
}

// ---- Waypoint store ----

int32_t CZelnikCtrl::GetWaypointCount() {
    return data ? data->GetWaypointCount() : 0;
}

std::u16string CZelnikCtrl::GetWaypointID(int32_t no) {
    return data ? FromData(data->GetWaypointID(no)) : kError;
}

std::u16string CZelnikCtrl::GetWaypointComment(int32_t no) {
    return data ? FromData(data->GetWaypointComment(no)) : kError;
}

// Shared by the three coordinate getters. The axis is 0 for latitude, 1 for longitude and 2 for
// altitude; it indexes the array unchecked, so callers must pass one of these constants.
double CZelnikCtrl::WaypointCoordinate(int32_t no, int axis) {
    if (!data || !WaypointInRange(no)) return kNoPosition;
    // Filled beforehand because the result of the fetch is not looked at: a coordinate the data
    // object leaves unwritten still reads as -9999.9 and not as an undefined value.
    double pos[3] = {kNoPosition, kNoPosition, kNoPosition};
    data->GetWaypointPosition(no, pos[0], pos[1], pos[2]);
    return pos[axis];
}

double CZelnikCtrl::GetWaypointLatitude(int32_t no) {
    return WaypointCoordinate(no, 0);
}
double CZelnikCtrl::GetWaypointLongitude(int32_t no) {
    return WaypointCoordinate(no, 1);
}
double CZelnikCtrl::GetWaypointAltitude(int32_t no) {
    return WaypointCoordinate(no, 2);
}

// The answer -1.0 marks a missing data object or a number out of range. The range is tested here
// because a plain number, unlike a text, has no null to signal a missing record.
double CZelnikCtrl::GetWaypointDst(int32_t no) {
    return data && WaypointInRange(no) ? double(data->GetWaypointDst(no)) : -1.0;
}

// Symbol numbers above 32767 come out negative, since the interface has only a signed 16-bit type:
// 40000 is answered as -25536. AddWaypoint casts back to unsigned, so a number read here can be
// stored again unchanged.
int16_t CZelnikCtrl::GetWaypointSmbl(int32_t no) {
    return data && WaypointInRange(no) ? static_cast<int16_t>(data->GetWaypointSmbl(no)) : 0;
}

int16_t CZelnikCtrl::GetWaypointDspl(int32_t no) {
    return data && WaypointInRange(no) ? data->GetWaypointDspl(no) : -1;
}

void CZelnikCtrl::DeleteWaypointAll() {
    if (data) data->DeleteWaypointAll();
}

// The name is held to 23 bytes and the comment to 63, counted after conversion, so a long text is
// shortened and not refused. Coordinates are passed on as they come; whether the waypoint is
// accepted is the data object's answer.
bool CZelnikCtrl::AddWaypoint(std::u16string_view name, std::u16string_view comment, double lat,
                              double lon, double alt, int16_t smbl, int16_t dspl, double dst) {
    return data &&
           data->AddWaypoint(ToData(name, kIdentBytes).c_str(), ToData(comment, kTextBytes).c_str(),
                             lat, lon, alt, static_cast<uint16_t>(smbl), dspl, dst);
}

// ---- Route store ----

int32_t CZelnikCtrl::GetRouteCount() {
    return data ? data->GetRouteCount() : 0;
}

int32_t CZelnikCtrl::GetRouteWaypointCount(int32_t no) {
    return data ? data->GetRouteWaypointCount(no) : 0;
}

std::u16string CZelnikCtrl::GetRouteName(int32_t rno) {
    return data ? FromData(data->GetRouteName(rno)) : kError;
}

// Works as WaypointCoordinate does, with the same axis numbers and the same prefilled array, but
// checks the route number and the waypoint number together.
double CZelnikCtrl::RouteWaypointCoordinate(int32_t rno, int32_t wno, int axis) {
    // `data` must be tested before the range, because RouteWaypointInRange dereferences it.
    if (!data || !RouteWaypointInRange(rno, wno)) return kNoPosition;
    double pos[3] = {kNoPosition, kNoPosition, kNoPosition};
    data->GetRouteWaypointPosition(rno, wno, pos[0], pos[1], pos[2]);
    return pos[axis];
}

double CZelnikCtrl::GetRouteWaypointLatitude(int32_t rno, int32_t wno) {
    return RouteWaypointCoordinate(rno, wno, 0);
}
double CZelnikCtrl::GetRouteWaypointLongitude(int32_t rno, int32_t wno) {
    return RouteWaypointCoordinate(rno, wno, 1);
}
double CZelnikCtrl::GetRouteWaypointAltitude(int32_t rno, int32_t wno) {
    return RouteWaypointCoordinate(rno, wno, 2);
}

std::u16string CZelnikCtrl::GetRouteWaypointID(int32_t rno, int32_t wno) {
    return data ? FromData(data->GetRouteWaypointID(rno, wno)) : kError;
}

std::u16string CZelnikCtrl::GetRouteWaypointComment(int32_t rno, int32_t wno) {
    return data ? FromData(data->GetRouteWaypointComment(rno, wno)) : kError;
}

double CZelnikCtrl::GetRouteWaypointDst(int32_t rno, int32_t wno) {
    return data && RouteWaypointInRange(rno, wno) ? double(data->GetRouteWaypointDst(rno, wno))
                                                  : -1.0;
}

int16_t CZelnikCtrl::GetRouteWaypointSmbl(int32_t rno, int32_t wno) {
    return data && RouteWaypointInRange(rno, wno)
               ? static_cast<int16_t>(data->GetRouteWaypointSmbl(rno, wno))
               : 0;
}

int16_t CZelnikCtrl::GetRouteWaypointDspl(int32_t rno, int32_t wno) {
    return data && RouteWaypointInRange(rno, wno) ? data->GetRouteWaypointDspl(rno, wno) : 0;
}

void CZelnikCtrl::DeleteRouteAll() {
    if (data) data->DeleteRouteAll();
}

// A route name may take 63 bytes, unlike a track name, which is held to the 23 of an ident.
bool CZelnikCtrl::AddRoute(std::u16string_view name) {
    return data && data->AddRoute(ToData(name, kTextBytes).c_str());
}

// The texts and the symbol number are treated as in AddWaypoint. The route number is not checked
// here, so the data object's answer decides.
bool CZelnikCtrl::AddRouteWaypoint(int32_t rno, std::u16string_view name,
                                   std::u16string_view comment, double lat, double lon, double alt,
                                   int16_t smbl, int16_t dspl, double dst) {
    return data && data->AddRouteWaypoint(rno, ToData(name, kIdentBytes).c_str(),
                                          ToData(comment, kTextBytes).c_str(), lat, lon, alt,
                                          static_cast<uint16_t>(smbl), dspl, dst);
}

// ---- Datum ----

int32_t CZelnikCtrl::GetDatumCount() {
    return data ? data->GetDatumCount() : 0;
}

void CZelnikCtrl::SelectDatum(int32_t no) {
    if (data) data->SelectDatum(no);
}

// CopiedName calls the lambda twice, once for the length and once for the text. The lambda
// dereferences `data` unchecked, hence the test before it.
std::u16string CZelnikCtrl::GetDatumName() {
    if (!data) return kError;
    return CopiedName([&](char* b, int32_t n) { return data->GetDatumName(b, n); });
}

// The lambda holds the entry number, so both calls of CopiedName ask for the same entry.
std::u16string CZelnikCtrl::GetEntryDatumName(int32_t no) {
    if (!data) return kError;
    return CopiedName([&](char* b, int32_t n) { return data->GetEntryDatumName(no, b, n); });
}

std::u16string CZelnikCtrl::GetEntryDatumName2(int32_t no) {
    if (!data) return kError;
    return CopiedName([&](char* b, int32_t n) { return data->GetEntryDatumName2(no, b, n); });
}

// Without data the answer is -1, because 0 is the index of a real row in the datum table.
int32_t CZelnikCtrl::GetSelectedDatumNumber() {
    return data ? data->GetSelectedDatumNumber() : -1;
}

// The name is converted without a length limit, since MapDatum matches whole names and a shortened
// one would not be found.
int32_t CZelnikCtrl::SelectDatumByName(std::u16string_view mapDatumName) {
    return data ? data->SelectDatumByName(ToData(mapDatumName).c_str()) : 0;
}

// As in GetTrackPosition, one null output pointer is enough for false, and the other outputs then
// stay untouched. The same holds for the opposite direction below.
bool CZelnikCtrl::TransformDatumWGS84IntoLocal(double inLat, double inLon, double inAlt,
                                               double* outLat, double* outLon, double* outAlt) {
    if (!data || !outLat || !outLon || !outAlt) return false;
    return data->TransformDatumWGS84IntoLocal(inLat, inLon, inAlt, *outLat, *outLon, *outAlt);
}

bool CZelnikCtrl::TransformDatumLocalIntoWGS84(double inLat, double inLon, double inAlt,
                                               double* outLat, double* outLon, double* outAlt) {
    if (!data || !outLat || !outLon || !outAlt) return false;
    return data->TransformDatumLocalIntoWGS84(inLat, inLon, inAlt, *outLat, *outLon, *outAlt);
}

double CZelnikCtrl::CalcDistance(double lat1, double lon1, double lat2, double lon2) {
    return data ? data->CalcDistance(lat1, lon1, lat2, lon2) : 0.0;
}

// Without data this and the four getters after it answer 0.0, which as Molodensky parameters means
// no shift at all.
double CZelnikCtrl::GetMapDatumDeltaA() {
    return data ? data->GetMapDatumDeltaA() : 0.0;
}
double CZelnikCtrl::GetMapDatumDeltaF() {
    return data ? data->GetMapDatumDeltaF() : 0.0;
}
double CZelnikCtrl::GetMapDatumDeltaX() {
    return data ? data->GetMapDatumDeltaX() : 0.0;
}
double CZelnikCtrl::GetMapDatumDeltaY() {
    return data ? data->GetMapDatumDeltaY() : 0.0;
}
double CZelnikCtrl::GetMapDatumDeltaZ() {
    return data ? data->GetMapDatumDeltaZ() : 0.0;
}

// ---- NMEA receiver ----

bool CZelnikCtrl::StartNMEAReceiving() {
    // One copy of the settings supplies all five arguments, so they belong to the same reading of
    // the properties.
    const PortSettings p = Settings();
    return data && data->StartNMEAReceiving(static_cast<int16_t>(p.commPort), p.baudRate, p.parity,
                                            p.dataLength, p.stopBit);
}

void CZelnikCtrl::StopNMEAReceiving() {
    if (data) data->StopNMEAReceiving();
}

int32_t CZelnikCtrl::GetNumSatellite() {
    return data ? data->GetNumSatellite() : 0;
}

bool CZelnikCtrl::GetSatelliteData(int16_t n, int16_t* prn, int16_t* elevation, int16_t* azimuth,
                                   int16_t* signal) {
    return data && data->GetSatelliteData(n, prn, elevation, azimuth, signal);
}

// ---- Waypoint symbols ----

int32_t CZelnikCtrl::GetWaypointSymbolCount() {
    return data ? data->GetWaypointSymbolCount() : 0;
}

std::u16string CZelnikCtrl::GetWaypointSymbolName(int32_t no) {
    return data ? FromData(data->GetWaypointSymbolName(no)) : kError;
}

std::u16string CZelnikCtrl::toWaypointSymbolName(int32_t no) {
    return data ? FromData(data->toWaypointSymbolName(no)) : kError;
}

// The name goes over in full length, cut only at a NUL inside it, so that a long name is not
// mistaken for a shorter one.
int32_t CZelnikCtrl::toWaypointSymbolNo(std::u16string_view name) {
    return data ? data->toWaypointSymbolNo(ToData(name).c_str()) : 0;
}
