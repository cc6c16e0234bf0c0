// The waypoint conversation on a link that is already open: what DownloadWaypoint and
// UploadWaypoint do between opening and closing it. Tests drive these with a scripted link.
#pragma once

#include <cstdint>

class DeviceLink;
class ZubData;

// Reads every waypoint of the receiver and replaces the store with them. 1 when at least the
// announced number arrived; 0 otherwise, and then the store is as it was.
int32_t ReceiveWaypoints(ZubData& data, DeviceLink& link);
// Sends every waypoint of the store. 1 only when every record and the completion packet were
// acknowledged and the transfer was not aborted.
int32_t SendWaypoints(ZubData& data, DeviceLink& link);
