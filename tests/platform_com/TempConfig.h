// Points the registry at a fresh temporary folder for one test and removes it afterwards.
#pragma once

#include <cstdlib>
#include <filesystem>
#include <optional>
#include <string>

class TempConfig {
  public:
    TempConfig() {
        // Stays empty if the variable was not set, so the destructor can tell unset from set to an
        // empty text.
        if (const char* old = std::getenv("PLORIX_CONFIG_HOME")) old_ = old;
        std::string pattern =
            (std::filesystem::temp_directory_path() / "plorix-reg-XXXXXX").string();
        // mkdtemp replaces the X characters in place, so the buffer must be writable and holds the
        // real name afterwards.
        if (::mkdtemp(pattern.data())) dir_ = pattern;
        ::setenv("PLORIX_CONFIG_HOME", dir_.c_str(), 1);
    }
    ~TempConfig() {
        if (old_)
            ::setenv("PLORIX_CONFIG_HOME", old_->c_str(), 1);
        else
            ::unsetenv("PLORIX_CONFIG_HOME");
        std::error_code ec;
        // The overload with an error code reports failure without throwing from the destructor.
        std::filesystem::remove_all(dir_, ec);
    }
    // A copy would remove the folder while the other object still used it.
    TempConfig(const TempConfig&) = delete;
    TempConfig& operator=(const TempConfig&) = delete;
    const std::string& dir() const { return dir_; }

  private:
    std::string dir_;
    std::optional<std::string> old_;
};
