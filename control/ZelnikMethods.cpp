// The methods of _DZelnik: each forwards to `data` with the current property values, converting
// texts at the boundary, or gives its no-data answer when `data` is missing.
#include <algorithm>
#include <cstring>
#include <string>

#include "control/TextField.h"
#include "control/ZelnikCtrl.h"
#include "control/ZelnikIds.h"
#include "platform/CodePage.h"

namespace {

// Lies far outside the ranges of latitude (-90 to 90) and longitude (-180 to 180), so a caller can
// tell it from any real coordinate. 0.0 would not do, being a valid position.
constexpr double kNoPosition = -9999.9;
// Text fields of the stores, without their terminating NUL.
constexpr size_t kIdentBytes = 23;  // track name, waypoint ident
// Both limits count bytes of code page 932, not characters: 63 bytes hold 63 ASCII characters but
// just 31 double-byte ones.
constexpr size_t kTextBytes = 63;   // comment, route name
// No text of the control is longer; a longer answer is cut rather than trusted.
constexpr int32_t kMaxTextBytes = 4096;
// Tells a missing data object apart from a missing record: the first gives this text, the second
// an empty one.
const std::u16string kError = u"ERROR";

// A text of the data object as UTF-16; a null text (no such record) is empty.
std::u16string FromData(const char* text) {
    // Has to come before strnlen, which must not be given a null pointer.
    if (!text) return {};
    // strnlen looks at no more than 4096 bytes, so a text without a terminating NUL cannot send
    // the scan on without end. The view then covers just the bytes before the NUL.
    return codepage::Cp932ToUtf16(std::string_view(text, strnlen(text, kMaxTextBytes)));
}

// A text for the data object: code page 932, cut to `limit` bytes without splitting a
// double-byte character.
std::string ToData(std::u16string_view text, size_t limit = SIZE_MAX) {
    // Converted before cutting, because the limit is in code page 932 bytes and one UTF-16 unit
    // may become two of them. When the text holds no NUL, find gives npos, the largest size_t, and
    // min keeps the full length.
    std::string sjis = codepage::Utf16ToCp932(text);
    // A NUL inside the text ends it, as it would in the store's field.
    sjis.resize(std::min(sjis.find('\0'), sjis.size()));
    // Comes after the cut at the NUL, so that the limit applies to the text that is really kept.
    // With a limit of 63, 32 double-byte characters (64 bytes) shrink to 62 bytes, since byte 63
    // would be half a character. The default SIZE_MAX leaves the text whole.
    sjis.resize(textfield::CutLength(sjis, limit));
    return sjis;
}

}  // namespace

// Needs a data object: the pointer is used here without a test, so callers check it first. The
// sign is tested before the cast, which would turn -1 into a huge unsigned number. With 3
// waypoints, 0 to 2 pass and 3 does not; an empty store accepts nothing.
bool CZelnikCtrl::WaypointInRange(int32_t no) const {
    return no >= 0 && static_cast<size_t>(no) < data->waypoints.size();
}

// The order of the tests matters: the route number must be proven in range before it indexes the
// routes to reach that route's waypoints. Like WaypointInRange, it relies on the caller having
// checked data. A route without waypoints accepts no wno.
bool CZelnikCtrl::RouteWaypointInRange(int32_t rno, int32_t wno) const {
    return rno >= 0 && static_cast<size_t>(rno) < data->routes.size() && wno >= 0 &&
           static_cast<size_t>(wno) < data->routes[static_cast<size_t>(rno)].waypoints.size();
}

// ---- Identification and transfers ----

int32_t CZelnikCtrl::DownloadTrack() {
    if (!data) return 0;  // no data object: a failure, never a success
    return 0;             // waiting for the track transfer
}

// Does not touch data, so it answers even when the data object is missing.
int32_t CZelnikCtrl::GetVersion() {
    return zelnik::kVersion;
}

int32_t CZelnikCtrl::DownloadWaypoint() {
    if (!data) return 0;
    return 0;  // waiting for the waypoint transfer
}

int32_t CZelnikCtrl::DownloadRoute() {
    if (!data) return 0;
    return 0;  // waiting for the route transfer
}

std::u16string CZelnikCtrl::ReadProductID(int32_t* id, int32_t* ver) {
    (void)ver;
    // Set ahead of the test of data, so the caller finds -1 on the error return too. A null id is
    // allowed and skipped; ver is left as it was.
    if (id) *id = -1;
    if (!data) return kError;
    return {};  // waiting for product identification
}

bool CZelnikCtrl::UploadTrack() {
    return false;
}
bool CZelnikCtrl::UploadWaypoint() {
    return false;
}
bool CZelnikCtrl::UploadRoute() {
    return false;
}
bool CZelnikCtrl::UploadSingleRoute(int16_t rno) {
    (void)rno;
    return false;
}

bool CZelnikCtrl::SetProductID(int32_t id) {
    // The test of data short-circuits the call, so false means either that there is no data object
    // or that it did not accept the id.
    return data && data->SetProductID(id);
}

void CZelnikCtrl::AbortTransfer() {
    // RunTransfer clears abortFlag when it starts, so a flag raised before that point does not
    // stop the transfer that follows. The flag is atomic because another thread sets it while a
    // transfer runs.
    if (data) data->AbortTransfer();
}

int32_t CZelnikCtrl::GetErrorCode() {
    // RunTransfer saves the system error after the conversation and before it closes the link, so
    // an error from closing does not replace it. Each transfer overwrites the value, so read it
    // before starting the next. -1 stands for a missing data object.
    return data ? data->lastError : -1;
}

void CZelnikCtrl::SetLimitSpeed(int32_t speed) {
    // The speed is stored as given, with no range check here or in the inline setter of ZubData.
    // Without a data object the value is dropped, not kept for later.
    if (data) data->SetLimitSpeed(speed);
}

// ---- Track store ----

int32_t CZelnikCtrl::GetTrackCount() {
    // The count is the size of the vector itself, so there is no separate counter to keep in step
    // when tracks are added or removed.
    return data ? static_cast<int32_t>(data->tracks.size()) : 0;
}

std::u16string CZelnikCtrl::GetTrackName(int32_t tno) {
    (void)tno;
    if (!data) return kError;
    return {};
}

int32_t CZelnikCtrl::GetTrackSegmentCount(int32_t tno) {
    (void)tno;
    return 0;
}

bool CZelnikCtrl::GetTrackPosition(int32_t tno, int32_t sno, int32_t dno, double* lat, double* lon,
                                   double* alt) {
    (void)tno, (void)sno, (void)dno, (void)lat, (void)lon, (void)alt;
    // The three outputs are not written when the answer is false, so a caller must test the result
    // before reading them.
    return false;
}

bool CZelnikCtrl::AddTrackSegment(int32_t tno) {
    (void)tno;
    return false;
}

bool CZelnikCtrl::AddTrackData(int32_t tno, int32_t sno, double lat, double lon, double alt,
                               int32_t t) {
    (void)tno, (void)sno, (void)lat, (void)lon, (void)alt, (void)t;
    return false;
}

void CZelnikCtrl::DeleteTrackAll() {}

bool CZelnikCtrl::AddTrack(std::u16string_view name) {
    (void)name;
    return false;
}

int32_t CZelnikCtrl::GetTrackDataCount(int32_t tno) {
    (void)tno;
    return 0;
}

int32_t CZelnikCtrl::GetTrackSegmentDataCount(int32_t tno, int32_t sno) {
    (void)tno, (void)sno;
    return 0;
}

int32_t CZelnikCtrl::GetTrackGarminTime(int32_t tno, int32_t sno, int32_t dno) {
    (void)tno, (void)sno, (void)dno;
    return 0;
}

// ---- Waypoint store ----

int32_t CZelnikCtrl::GetWaypointCount() {
    // The same size bounds WaypointInRange, so the last valid number is this count less one.
    return data ? static_cast<int32_t>(data->waypoints.size()) : 0;
}

std::u16string CZelnikCtrl::GetWaypointID(int32_t no) {
    (void)no;
    if (!data) return kError;
    return {};
}

std::u16string CZelnikCtrl::GetWaypointComment(int32_t no) {
    (void)no;
    if (!data) return kError;
    return {};
}

double CZelnikCtrl::GetWaypointLatitude(int32_t no) {
    (void)no;
    return kNoPosition;
}

double CZelnikCtrl::GetWaypointLongitude(int32_t no) {
    (void)no;
    return kNoPosition;
}

double CZelnikCtrl::GetWaypointAltitude(int32_t no) {
    (void)no;
    return kNoPosition;
}

double CZelnikCtrl::GetWaypointDst(int32_t no) {
    (void)no;
    return -1.0;
}

int16_t CZelnikCtrl::GetWaypointSmbl(int32_t no) {
    (void)no;
    return 0;
}

int16_t CZelnikCtrl::GetWaypointDspl(int32_t no) {
    (void)no;
    return -1;
}

void CZelnikCtrl::DeleteWaypointAll() {}

bool CZelnikCtrl::AddWaypoint(std::u16string_view name, std::u16string_view comment, double lat,
                              double lon, double alt, int16_t smbl, int16_t dspl, double dst) {
    (void)name, (void)comment, (void)lat, (void)lon, (void)alt, (void)smbl, (void)dspl, (void)dst;
    return false;
}

// ---- Route store ----

int32_t CZelnikCtrl::GetRouteCount() {
    // A missing data object and an empty store both give 0, so a loop over the routes simply does
    // not run; GetErrorCode tells the two apart by its -1 only while no real error has that value.
    return data ? static_cast<int32_t>(data->routes.size()) : 0;
}

int32_t CZelnikCtrl::GetRouteWaypointCount(int32_t no) {
    (void)no;
    return 0;
}

std::u16string CZelnikCtrl::GetRouteName(int32_t rno) {
    (void)rno;
    if (!data) return kError;
    return {};
}

double CZelnikCtrl::GetRouteWaypointLatitude(int32_t rno, int32_t wno) {
    (void)rno, (void)wno;
    return kNoPosition;
}

double CZelnikCtrl::GetRouteWaypointLongitude(int32_t rno, int32_t wno) {
    (void)rno, (void)wno;
    return kNoPosition;
}

double CZelnikCtrl::GetRouteWaypointAltitude(int32_t rno, int32_t wno) {
    (void)rno, (void)wno;
    return kNoPosition;
}

std::u16string CZelnikCtrl::GetRouteWaypointID(int32_t rno, int32_t wno) {
    (void)rno, (void)wno;
    if (!data) return kError;
    return {};
}

std::u16string CZelnikCtrl::GetRouteWaypointComment(int32_t rno, int32_t wno) {
    (void)rno, (void)wno;
    if (!data) return kError;
    return {};
}

double CZelnikCtrl::GetRouteWaypointDst(int32_t rno, int32_t wno) {
    (void)rno, (void)wno;
    return -1.0;
}

int16_t CZelnikCtrl::GetRouteWaypointSmbl(int32_t rno, int32_t wno) {
    (void)rno, (void)wno;
    return 0;
}

int16_t CZelnikCtrl::GetRouteWaypointDspl(int32_t rno, int32_t wno) {
    (void)rno, (void)wno;
    // Answers 0 where GetWaypointDspl answers -1, so one test for a missing value does not fit
    // both methods.
    return 0;
}

void CZelnikCtrl::DeleteRouteAll() {}

bool CZelnikCtrl::AddRoute(std::u16string_view name) {
    (void)name;
    return false;
}

bool CZelnikCtrl::AddRouteWaypoint(int32_t rno, std::u16string_view name,
                                   std::u16string_view comment, double lat, double lon, double alt,
                                   int16_t smbl, int16_t dspl, double dst) {
    (void)rno, (void)name, (void)comment, (void)lat, (void)lon, (void)alt, (void)smbl, (void)dspl,
        (void)dst;
    return false;
}

// ---- Datum ----

int32_t CZelnikCtrl::GetDatumCount() {
    return 0;
}

void CZelnikCtrl::SelectDatum(int32_t no) {
    (void)no;
}

std::u16string CZelnikCtrl::GetDatumName() {
    return kError;
}

std::u16string CZelnikCtrl::GetEntryDatumName(int32_t no) {
    (void)no;
    return kError;
}

std::u16string CZelnikCtrl::GetEntryDatumName2(int32_t no) {
    (void)no;
    return kError;
}

int32_t CZelnikCtrl::GetSelectedDatumNumber() {
    return -1;
}

int32_t CZelnikCtrl::SelectDatumByName(std::u16string_view mapDatumName) {
    (void)mapDatumName;
    return 0;
}

bool CZelnikCtrl::TransformDatumWGS84IntoLocal(double inLat, double inLon, double inAlt,
                                               double* outLat, double* outLon, double* outAlt) {
    (void)inLat, (void)inLon, (void)inAlt, (void)outLat, (void)outLon, (void)outAlt;
    // Leaves the outputs untouched along with the false answer, as the opposite direction below
    // does; callers should not read them without testing the result.
    return false;
}

bool CZelnikCtrl::TransformDatumLocalIntoWGS84(double inLat, double inLon, double inAlt,
                                               double* outLat, double* outLon, double* outAlt) {
    (void)inLat, (void)inLon, (void)inAlt, (void)outLat, (void)outLon, (void)outAlt;
    return false;
}

double CZelnikCtrl::CalcDistance(double lat1, double lon1, double lat2, double lon2) {
    (void)lat1, (void)lon1, (void)lat2, (void)lon2;
    return 0.0;
}

double CZelnikCtrl::GetMapDatumDeltaA() {
    return 0.0;
}
double CZelnikCtrl::GetMapDatumDeltaF() {
    return 0.0;
}
double CZelnikCtrl::GetMapDatumDeltaX() {
    return 0.0;
}
double CZelnikCtrl::GetMapDatumDeltaY() {
    return 0.0;
}
double CZelnikCtrl::GetMapDatumDeltaZ() {
    return 0.0;
}

// ---- NMEA receiver ----

bool CZelnikCtrl::StartNMEAReceiving() {
    return false;
}

void CZelnikCtrl::StopNMEAReceiving() {}

int32_t CZelnikCtrl::GetNumSatellite() {
    return 0;
}

bool CZelnikCtrl::GetSatelliteData(int16_t n, int16_t* prn, int16_t* elevation, int16_t* azimuth,
                                   int16_t* signal) {
    (void)n, (void)prn, (void)elevation, (void)azimuth, (void)signal;
    return false;
}

// ---- Waypoint symbols ----

int32_t CZelnikCtrl::GetWaypointSymbolCount() {
    // The symbol table follows the current waypoint type, so the count can change after
    // SetProductID and should be read again then.
    return data ? data->GetWaypointSymbolCount() : 0;
}

std::u16string CZelnikCtrl::GetWaypointSymbolName(int32_t no) {
    // Here no is a row of the table, for walking it from 0 up to the count. A null name from the
    // data object becomes an empty text in FromData.
    return data ? FromData(data->GetWaypointSymbolName(no)) : kError;
}

std::u16string CZelnikCtrl::toWaypointSymbolName(int32_t no) {
    // Here no is a symbol code, not a row, so a loop index from GetWaypointSymbolCount belongs in
    // GetWaypointSymbolName instead.
    return data ? FromData(data->toWaypointSymbolName(no)) : kError;
}

int32_t CZelnikCtrl::toWaypointSymbolNo(std::u16string_view name) {
    // The converted text is a temporary that lives until the end of this expression, so its
    // pointer is valid during the call but must not be kept beyond it. No limit is passed, so a
    // long name is looked up whole and cannot match by being cut short.
    return data ? data->toWaypointSymbolNo(ToData(name).c_str()) : 0;
}
