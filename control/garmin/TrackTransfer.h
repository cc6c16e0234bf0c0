// The track conversation on a link that is already open: what DownloadTrack and UploadTrack do
// between opening and closing it.
#pragma once

#include <cstdint>

class DeviceLink;
class ZubData;

// Reads every track log of the receiver and replaces the store with them: 1 on success; 0 with
// the store as it was (a model with track headers that sent none leaves it empty).
int32_t ReceiveTracks(ZubData& zub, DeviceLink& link);
// Sends every track of the store: 1 only when every record and the closing packet were
// acknowledged and no abort came.
int32_t SendTracks(ZubData& zub, DeviceLink& link);
