// Every member of the control's dispatch interface _DZelnik, once, in member id order: the five
// properties (read and written through Get<name> and Set<name> of the control class and of the
// host wrapper), then the 72 methods. The member id enum and the dispatch table are made from
// these lists, and a test holds the control class and the host wrapper to them.
#pragma once

// X(name) for each property, ids 1 to 5.
#define ZELNIK_PROPERTIES(X) \
    X(BaudRate)              \
    X(CommPort)              \
    X(Parity)                \
    X(DataLength)            \
    X(StopBit)

// X(name) for each method, ids 6 to 77.
#define ZELNIK_METHODS(X)           \
    X(DownloadTrack)                \
    X(GetVersion)                   \
    X(GetTrackCount)                \
    X(DownloadWaypoint)             \
    X(GetWaypointCount)             \
    X(GetWaypointID)                \
    X(GetWaypointComment)           \
    X(GetWaypointLatitude)          \
    X(GetWaypointLongitude)         \
    X(DownloadRoute)                \
    X(GetRouteCount)                \
    X(GetRouteWaypointCount)        \
    X(ReadProductID)                \
    X(GetTrackName)                 \
    X(UploadTrack)                  \
    X(GetTrackSegmentCount)         \
    X(GetTrackPosition)             \
    X(UploadWaypoint)               \
    X(UploadRoute)                  \
    X(AddTrackSegment)              \
    X(AddTrackData)                 \
    X(DeleteTrackAll)               \
    X(DeleteWaypointAll)            \
    X(DeleteRouteAll)               \
    X(AddTrack)                     \
    X(AddRoute)                     \
    X(AddWaypoint)                  \
    X(AddRouteWaypoint)             \
    X(GetDatumCount)                \
    X(SelectDatum)                  \
    X(GetDatumName)                 \
    X(StartNMEAReceiving)           \
    X(StopNMEAReceiving)            \
    X(GetNumSatellite)              \
    X(GetSatelliteData)             \
    X(UploadSingleRoute)            \
    X(SetProductID)                 \
    X(TransformDatumWGS84IntoLocal) \
    X(TransformDatumLocalIntoWGS84) \
    X(GetTrackDataCount)            \
    X(GetTrackSegmentDataCount)     \
    X(GetRouteName)                 \
    X(GetWaypointAltitude)          \
    X(GetRouteWaypointLatitude)     \
    X(GetRouteWaypointLongitude)    \
    X(GetRouteWaypointAltitude)     \
    X(GetRouteWaypointID)           \
    X(GetRouteWaypointComment)      \
    X(GetWaypointDst)               \
    X(GetWaypointSmbl)              \
    X(GetWaypointDspl)              \
    X(GetRouteWaypointDst)          \
    X(GetRouteWaypointSmbl)         \
    X(GetRouteWaypointDspl)         \
    X(AbortTransfer)                \
    X(CalcDistance)                 \
    X(GetEntryDatumName)            \
    X(GetEntryDatumName2)           \
    X(GetSelectedDatumNumber)       \
    X(GetMapDatumDeltaA)            \
    X(GetMapDatumDeltaF)            \
    X(GetMapDatumDeltaX)            \
    X(GetMapDatumDeltaY)            \
    X(GetMapDatumDeltaZ)            \
    X(GetTrackGarminTime)           \
    X(GetWaypointSymbolCount)       \
    X(GetWaypointSymbolName)        \
    X(toWaypointSymbolName)         \
    X(toWaypointSymbolNo)           \
    X(SelectDatumByName)            \
    X(GetErrorCode)                 \
    X(SetLimitSpeed)
