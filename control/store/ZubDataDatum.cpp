// The control's datum operations, forwarded to the owned MapDatum.
#include "control/base/TextField.h"
#include "control/datum/MapDatum.h"
#include "control/store/ZubData.h"

namespace {

// Answered by all three name getters while no MapDatum is owned.
constexpr std::string_view kNoDatumName = "ERROR";

// Fills the outputs of a failed conversion. The inputs arrive by value, so a caller may pass the
// same variable as input and output.
void CopyInputs(double lat, double lon, double alt, double& outLat, double& outLon,
                double& outAlt) {
    outLat = lat;
    outLon = lon;
    outAlt = alt;
}

}  // namespace

int32_t ZubData::GetDatumCount() const {
    return datum ? datum->GetEntryCount() : 0;
}

// Without a datum the selection is dropped, not remembered for later.
void ZubData::SelectDatum(int32_t no) {
    if (datum) datum->SelectByIndex(no);
}

// Answers the index now selected. A null name never reaches SelectByName: it selects
// kDatumFallbackIndex, and that index is the answer.
int32_t ZubData::SelectDatumByName(const char* name) {
    if (!datum) return 0;
    if (name == nullptr) {
        datum->SelectByIndex(kDatumFallbackIndex);
        return kDatumFallbackIndex;
    }
    return datum->SelectByName(name);
}

// Without a datum the answer is -1, unlike the 0 from SelectDatumByName.
int32_t ZubData::GetSelectedDatumNumber() const {
    return datum ? datum->GetSelectedIndex() : -1;
}

int32_t ZubData::GetDatumName(char* buffer, int32_t size) const {
    if (!datum) return textfield::CopyOut(kNoDatumName, buffer, size);
    return datum->GetName(buffer, size);
}

int32_t ZubData::GetEntryDatumName(int32_t no, char* buffer, int32_t size) const {
    if (!datum) return textfield::CopyOut(kNoDatumName, buffer, size);
    return datum->GetEntryName(no, buffer, size);
}

int32_t ZubData::GetEntryDatumName2(int32_t no, char* buffer, int32_t size) const {
    if (!datum) return textfield::CopyOut(kNoDatumName, buffer, size);
    return datum->GetEntryEllipsoidName(no, buffer, size);
}

// The outputs hold a position whatever the answer. False means no shift was applied: without a
// datum, 52.5, 13.4, 34 come back as 52.5, 13.4, 34.
bool ZubData::TransformDatumWGS84IntoLocal(double lat, double lon, double alt, double& outLat,
                                           double& outLon, double& outAlt) const {
    if (datum && datum->WGS84ToLocal(lat, lon, alt, outLat, outLon, outAlt)) return true;
    // Overwrites anything a failed conversion may have left in the outputs, so no half-converted
    // position gets out.
    CopyInputs(lat, lon, alt, outLat, outLon, outAlt);
    return false;
}

// The opposite direction, with the same fallback. The store code relies on it and ignores the
// answer when it adds points.
bool ZubData::TransformDatumLocalIntoWGS84(double lat, double lon, double alt, double& outLat,
                                           double& outLon, double& outAlt) const {
    if (datum && datum->LocalToWGS84(lat, lon, alt, outLat, outLon, outAlt)) return true;
    CopyInputs(lat, lon, alt, outLat, outLon, outAlt);
    return false;
}

// 0.0 without a datum, so this value alone does not prove that the two points coincide.
double ZubData::CalcDistance(double lat1, double lon1, double lat2, double lon2) const {
    return datum ? datum->CalcDistance(lat1, lon1, lat2, lon2) : 0.0;
}

// This and the four getters below read the selected entry afresh at each call, so their values
// change with the selection.
double ZubData::GetMapDatumDeltaA() const {
    return datum ? datum->Current().dA : 0.0;
}
double ZubData::GetMapDatumDeltaF() const {
    return datum ? datum->Current().dF : 0.0;
}
double ZubData::GetMapDatumDeltaX() const {
    return datum ? datum->Current().dX : 0.0;
}
double ZubData::GetMapDatumDeltaY() const {
    return datum ? datum->Current().dY : 0.0;
}
double ZubData::GetMapDatumDeltaZ() const {
    return datum ? datum->Current().dZ : 0.0;
}
