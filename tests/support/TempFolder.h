// A fresh folder under the system's temporary folder for each test, removed afterwards.
#pragma once

#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <string>

class TempFolderTest : public ::testing::Test {
  protected:
    // `prefix` names the folder (it may hold characters a file format has to escape).
    explicit TempFolderTest(std::string prefix = "plorix-test-") : prefix_(std::move(prefix)) {}
    void SetUp() override {
        std::string pattern =
            (std::filesystem::temp_directory_path() / (prefix_ + "XXXXXX")).string();
        ASSERT_NE(::mkdtemp(pattern.data()), nullptr);
        dir_ = pattern;
    }
    void TearDown() override {
        if (!dir_.empty()) std::filesystem::remove_all(dir_);
    }
    std::string Path(const std::string& name) const { return (dir_ / name).string(); }

    std::filesystem::path dir_;

  private:
    std::string prefix_;
};
