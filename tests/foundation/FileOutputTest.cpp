/*
 * Checks that saving replaces a file completely or leaves the old one alone, and that reading
 * accepts regular files only. Each test works in a folder of its own process, which is removed
 * afterwards, so counting its entries reveals leftover temporary files.
 */
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>

#include "platform/FileOutput.h"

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
    // Line ends each line with CR LF by itself, and the file is read back byte for byte.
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
    EXPECT_FALSE(
        fileio::WriteFileReplacing((dir_ / "missing" / "x").string(), std::string_view("x")));
    fs::create_directories(dir_ / "sub");
    EXPECT_FALSE(fileio::WriteFileReplacing((dir_ / "sub").string(), std::string_view("x")));
    std::string back;
    ASSERT_TRUE(fileio::ReadWholeFile(path, back));
    EXPECT_EQ(back, "old");
    // The two entries are keep.txt and sub; a third would be the remains of a failed save.
    EXPECT_EQ(std::distance(fs::directory_iterator(dir_), fs::directory_iterator()), 2);
}

// A device or a FIFO may never end (or never open): only regular files are read.
TEST_F(FileOutput, ReadsOnlyRegularFiles) {
    const std::string fifo = (dir_ / "pipe").string();
    // No one writes to this FIFO, so a plain blocking open for reading would hang the test.
    ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
    std::string back = "kept";
    for (const std::string& path : {fifo, std::string("/dev/null"), dir_.string()})
        EXPECT_FALSE(fileio::ReadWholeFile(path, back)) << path;
    // A refused read must leave the caller's string as it was.
    EXPECT_EQ(back, "kept");
}

}  // namespace
