#include "platform/FileOutput.h"

#include <filesystem>
#include <gtest/gtest.h>
#include <unistd.h>

namespace fs = std::filesystem;

namespace {

class FileOutput : public ::testing::Test {
protected:
    void SetUp() override {
        dir_ = fs::temp_directory_path() / ("plorix-fileio-" + std::to_string(::getpid()));
        fs::create_directories(dir_);
    }
    void TearDown() override { fs::remove_all(dir_); }
    fs::path dir_;
};

TEST_F(FileOutput, ReplacesAndLeavesNoTemporary) {
    std::string path = (dir_ / "a.txt").string();
    fileio::TextFileWriter w;
    w.Line("one");
    w.Line("two");
    ASSERT_TRUE(w.Commit(path));
    std::string back;
    ASSERT_TRUE(fileio::ReadWholeFile(path, back));
    EXPECT_EQ(back, "one\r\ntwo\r\n");
    ASSERT_TRUE(fileio::WriteFileReplacing(path, std::string_view("new")));
    ASSERT_TRUE(fileio::ReadWholeFile(path, back));
    EXPECT_EQ(back, "new");
    EXPECT_EQ(std::distance(fs::directory_iterator(dir_), fs::directory_iterator()), 1);
}

TEST_F(FileOutput, FailureKeepsThePreviousFile) {
    std::string path = (dir_ / "keep.txt").string();
    ASSERT_TRUE(fileio::WriteFileReplacing(path, std::string_view("old")));
    // A folder that does not exist, and a target that is a folder, both fail.
    EXPECT_FALSE(fileio::WriteFileReplacing((dir_ / "missing" / "x").string(), std::string_view("x")));
    fs::create_directories(dir_ / "sub");
    EXPECT_FALSE(fileio::WriteFileReplacing((dir_ / "sub").string(), std::string_view("x")));
    std::string back;
    ASSERT_TRUE(fileio::ReadWholeFile(path, back));
    EXPECT_EQ(back, "old");
    EXPECT_EQ(std::distance(fs::directory_iterator(dir_), fs::directory_iterator()), 2);
}

}  // namespace
