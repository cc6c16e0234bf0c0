// Runs an independent tool (gpsbabel) as a test peer: fork and exec with fixed arguments, no
// shell, output captured, killed when it overruns its time.
#pragma once

#include <chrono>
#include <string>
#include <vector>

struct ToolRun {
    int exitCode = -1;  // -1: not started, killed or crashed
    bool timedOut = false;
    std::string output;  // standard output and standard error together
};

ToolRun RunTool(const std::vector<std::string>& argv, std::chrono::milliseconds timeout);
