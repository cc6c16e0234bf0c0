// The process's own memory as the kernel counts it, for the peak-memory checks and tools.
#pragma once

#include <cstdlib>
#include <fstream>
#include <string>

// A "Vm..." line of /proc/self/status (VmRSS, VmHWM) in KiB; -1 when missing.
inline long ProcessStatusKiB(const char* field) {
    std::ifstream in("/proc/self/status");
    const std::string key = std::string(field) + ":";
    for (std::string line; std::getline(in, line);)
        if (line.rfind(key, 0) == 0) return std::strtol(line.c_str() + key.size(), nullptr, 10);
    return -1;
}

// Starts the peak (VmHWM) again from the resident size now, so that nothing before counts.
inline void RestartPeakMemory() {
    std::ofstream("/proc/self/clear_refs") << "5";
}
