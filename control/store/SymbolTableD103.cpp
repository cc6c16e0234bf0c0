// Symbol names and codes of waypoint type 4103, whose receivers draw only these sixteen.
#include "control/store/WaypointSymbols.h"

namespace {

constexpr SymbolEntry kRows[] = {
    {"anchor", 6}, {"back track", 15}, {"boat", 5},  {"buoy", 14}, {"camp", 11}, {"car", 3},
    {"deer", 13},  {"dot", 0},         {"duck", 12}, {"exit", 8},  {"fish", 4},  {"flag", 10},
    {"gas", 2},    {"house", 1},       {"skull", 9}, {"wreck", 7},
};

}  // namespace

std::span<const SymbolEntry> SymbolTableD103() {
    return kRows;
}
