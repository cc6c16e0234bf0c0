// The copy between the control's stores and a map window's data, in both directions. No widget:
// the map window's commands and completions call these on the UI thread.
//
// Downloads: the control's positions arrive in its selected datum and its track times in
// seconds since 1989-12-31 00:00:00 UTC, the scale the window stores. Each Take replaces the
// window's records of its kind only when the control holds at least one, and empties that
// store of the control afterwards.
//
// Uploads: each Load empties the control's store of its kind and fills it from the window's
// data, which it leaves unchanged; the control converts the positions to WGS 84.
#pragma once

#include <string>

class PlorixFile;
class TZelnik;

// Whether the window's records of that kind were replaced (the control held some).
bool TakeDownloadedTracks(TZelnik& zelnik, PlorixFile& data);
bool TakeDownloadedWaypoints(TZelnik& zelnik, PlorixFile& data);
bool TakeDownloadedRoutes(TZelnik& zelnik, PlorixFile& data);

void LoadTracksIntoControl(const PlorixFile& data, TZelnik& zelnik);
void LoadWaypointsIntoControl(const PlorixFile& data, TZelnik& zelnik);
void LoadRoutesIntoControl(const PlorixFile& data, TZelnik& zelnik);

// The names downloaded records without one get: "TRACK-0", "ROUTE-2".
std::string UnnamedTrackName(int t);
std::string UnnamedRouteName(int r);
