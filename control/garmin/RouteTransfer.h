// The route conversation on a link that is already open: what DownloadRoute, UploadRoute and
// UploadSingleRoute do between opening and closing it. Tests drive these with a scripted link.
#pragma once

#include <cstddef>
#include <cstdint>

class DeviceLink;
class ZubData;
struct GpsRoute;

// Reads every route of the receiver. 1 when the whole transfer arrived with at least one route
// and every route was built; the store is replaced only then.
int32_t ReceiveRoutes(ZubData& data, DeviceLink& link);
// Sends every route. 1 only when every record and the completion packet were acknowledged and
// the transfer was not aborted.
int32_t SendRoutes(ZubData& data, DeviceLink& link);
// Sends route `rno` (in range) in a transfer of its own; no completion packet after a failure.
int32_t SendSingleRoute(ZubData& data, DeviceLink& link, size_t rno);

// Records a route takes on the wire: header, waypoints and, in the newer family, one link
// between each two waypoints.
size_t RouteRecordCount(const GpsRoute& route, bool newerFamily);
