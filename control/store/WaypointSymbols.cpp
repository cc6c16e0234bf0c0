#include "control/store/WaypointSymbols.h"

#include <cstring>

namespace {

// The fallback for an unknown code or name is the plain dot of each table ("Waypoint dot", 18,
// in the large table). Type 4103 falls back to its own "dot" (0): 18 is not a 4103 symbol, and
// a picker offering the 4103 names would not find "Waypoint dot" among them.
constexpr SymbolEntry kDefaultLarge = {"Waypoint dot", 18};
constexpr SymbolEntry kDefaultD103 = {"dot", 0};

const SymbolEntry* DefaultFor(int32_t type) {
    if (type == 4103) return &kDefaultD103;
    if (type == 4104 || type == 4108 || type == 4109) return &kDefaultLarge;
    return nullptr;
}

}  // namespace

std::span<const SymbolEntry> SymbolTableFor(int32_t type) {
    switch (type) {
        case 4103:
            return SymbolTableD103();
        case 4104:
        case 4108:
        case 4109:
            return SymbolTable();
        default:
            return {};
    }
}

int32_t GetSymbolCount(int32_t type) {
    return static_cast<int32_t>(SymbolTableFor(type).size());
}

const char* GetSymbolName(int32_t type, int32_t index) {
    auto table = SymbolTableFor(type);
    if (index < 0 || static_cast<size_t>(index) >= table.size()) return nullptr;
    return table[static_cast<size_t>(index)].name;
}

const char* SymbolCodeToName(int32_t type, int32_t code) {
    const SymbolEntry* fallback = DefaultFor(type);
    if (!fallback) return nullptr;
    for (const SymbolEntry& row : SymbolTableFor(type))
        if (row.code == code) return row.name;
    return fallback->name;
}

int32_t SymbolNameToCode(int32_t type, const char* name) {
    const SymbolEntry* fallback = DefaultFor(type);
    if (!fallback) return -1;
    if (name)
        for (const SymbolEntry& row : SymbolTableFor(type))
            if (std::strcmp(row.name, name) == 0) return row.code;
    return fallback->code;
}
