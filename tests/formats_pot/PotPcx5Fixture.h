// The data every POT and PCX5 export test writes, and file helpers.
#pragma once

#include <filesystem>
#include <string>

#include "CommonLib/PlorixFile.h"

namespace potfixture {

// Two tracks (legs 1 and 2 in the first, one leg in the second), with times, altitudes and a
// position just west of Greenwich.
void AddTracks(PlorixFile& f);
// "CAMPSITE"/"lake" and an empty ID and comment just south-west of 0/0.
void AddPotWaypoints(PlorixFile& f);
// Routes "R1" (two waypoints) and "R2" (one).
void AddPotRoutes(PlorixFile& f);
// The same kinds with the cases the fixed PCX5 columns must cut and pad.
void AddPcx5Waypoints(PlorixFile& f);
void AddPcx5Routes(PlorixFile& f);

std::string ReadFile(const std::filesystem::path& path);
std::string Golden(const char* name);

// A fresh folder under the system's temporary folder, removed with the object.
class TempDir {
  public:
    TempDir();
    ~TempDir();
    std::string File(const char* name) const { return (path_ / name).string(); }

  private:
    std::filesystem::path path_;
};

}  // namespace potfixture
