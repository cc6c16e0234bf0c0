// Waypoint symbol codes and their names. Which codes exist depends on the receiver's waypoint
// record, so every look-up takes the waypoint type code and picks that type's table.
#pragma once

#include <cstdint>
#include <span>

struct SymbolEntry {
    const char* name;
    int32_t code;
};

// The two tables: 4104, 4108 and 4109 share the large one, 4103 has its own sixteen symbols.
std::span<const SymbolEntry> SymbolTable();
std::span<const SymbolEntry> SymbolTableD103();

// The table of a waypoint type; empty for the types without symbols (4101, 4110, -1, ...).
std::span<const SymbolEntry> SymbolTableFor(int32_t type);

// Rows of the type's table; 0 when the type has none.
int32_t GetSymbolCount(int32_t type);
// Name of row `index`; nullptr when the type has no table or the index is out of range.
const char* GetSymbolName(int32_t type, int32_t index);
// Name of the first row with `code`; the table's default symbol when no row has it; nullptr
// when the type has no table.
const char* SymbolCodeToName(int32_t type, int32_t code);
// Code of the first row whose name equals `name` exactly (case-sensitive); the table's default
// symbol when none does (also for a null name); -1 when the type has no table.
int32_t SymbolNameToCode(int32_t type, const char* name);
