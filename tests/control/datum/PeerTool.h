// Runs an independent command-line tool with fixed arguments (no shell) and collects its
// standard output.
#pragma once

#include <string>
#include <vector>

struct ToolResult {
    int exitCode = -1;  // -1: could not be started or did not end normally
    std::string output;
};

ToolResult RunTool(const std::vector<std::string>& argv);

// A file in a fresh temporary folder, removed with the object.
class TempFile {
  public:
    explicit TempFile(const std::string& contents);
    ~TempFile();
    TempFile(const TempFile&) = delete;
    TempFile& operator=(const TempFile&) = delete;
    const std::string& path() const { return path_; }

  private:
    std::string dir_;
    std::string path_;
};
