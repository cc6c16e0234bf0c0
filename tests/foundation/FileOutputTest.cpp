/*
 * Checks the fileio helpers against real files: replacing a file whole, reading it back with and
 * without a size bound, and opening it for reading. The tests share a fixture that gives each one
 * an empty folder and deletes it afterwards. Most put a known file in place, make a call that must
 * succeed or fail, then read the file back. Counting the folder's entries shows whether a
 * replacement left a temporary file behind, and errno is compared before any further file call can
 * change it.
 */
#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <filesystem>
#include <utility>

#include "platform/FileOutput.h"

namespace fs = std::filesystem;

namespace {

class FileOutput : public ::testing::Test {
  protected:
    void SetUp() override {
        // The name depends on the process ID alone, so tests run in one process reuse the same
        // path one after another; TearDown must empty it or the entry counts would be off.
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
    // Line ends each line with CR LF, whatever the platform.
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
    // The two entries are keep.txt and sub; a third would be a temporary left by a failed call.
    EXPECT_EQ(std::distance(fs::directory_iterator(dir_), fs::directory_iterator()), 2);
}

// A device or a FIFO may never end (or never open): only regular files are read.
TEST_F(FileOutput, ReadsOnlyRegularFiles) {
    const std::string fifo = (dir_ / "pipe").string();
    ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
    // A non-empty start value shows that a refused read does not even clear the string.
    std::string back = "kept";
    for (const std::string& path : {fifo, std::string("/dev/null"), dir_.string()})
        EXPECT_FALSE(fileio::ReadWholeFile(path, back)) << path;
    EXPECT_EQ(back, "kept");
}

// A file of a size the caller bounds: read up to the bound, refused past it after reading only
// one byte more.
TEST_F(FileOutput, ReadsAFileUpToItsBound) {
    const std::string path = (dir_ / "ten").string();
    ASSERT_TRUE(fileio::WriteFileReplacing(path, std::string_view("0123456789")));
    std::string back = "kept";
    EXPECT_TRUE(fileio::ReadWholeFile(path, 10, back));
    EXPECT_EQ(back, "0123456789");
    back = "kept";
    // Ten bytes against a bound of 9 fail with EFBIG, while the bound of 10 above is inclusive.
    EXPECT_FALSE(fileio::ReadWholeFile(path, 9, back));
    EXPECT_EQ(errno, EFBIG);
    EXPECT_EQ(back, "kept");
    EXPECT_TRUE(fileio::ReadWholeFile(path, 1000, back));
    EXPECT_EQ(back, "0123456789");
}

TEST_F(FileOutput, OpensOnlyRegularFilesAndThenBlocksAsUsual) {
    const std::string fifo = (dir_ / "pipe").string();
    ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
    for (const auto& [path, error] :
         {std::pair{fifo, EINVAL}, std::pair{std::string("/dev/zero"), EINVAL},
          std::pair{dir_.string(), EISDIR}, std::pair{(dir_ / "none").string(), ENOENT}}) {
        // Nothing has the FIFO open for writing, so a plain blocking open for reading would hang
        // the test here.
        EXPECT_EQ(fileio::OpenRegularFile(path), -1) << path;
        EXPECT_EQ(errno, error) << path;
    }
    const std::string file = (dir_ / "plain").string();
    ASSERT_TRUE(fileio::WriteFileReplacing(file, std::string_view("x")));
    const int fd = fileio::OpenRegularFile(file);
    ASSERT_GE(fd, 0);
    // With O_NONBLOCK still set on the descriptor, later reads could return early with EAGAIN.
    EXPECT_EQ(::fcntl(fd, F_GETFL) & O_NONBLOCK, 0);
    ::close(fd);
}

// Contents written by the caller: a failure part way keeps the old file and its reason.
TEST_F(FileOutput, AWriterThatFailsKeepsTheOldFileAndItsReason) {
    const std::string path = (dir_ / "map.bmp").string();
    ASSERT_TRUE(fileio::WriteFileReplacing(path, std::string_view("old")));
    EXPECT_FALSE(fileio::WriteFileReplacing(path, [](int fd) {
        if (::write(fd, "new, part", 9) != 9) return false;
        // Set after a successful partial write, so the check below proves that the cleanup does
        // not overwrite the callback's errno.
        errno = ENOSPC;
        return false;
    }));
    EXPECT_EQ(errno, ENOSPC);
    std::string back;
    ASSERT_TRUE(fileio::ReadWholeFile(path, back));
    EXPECT_EQ(back, "old");
    EXPECT_EQ(std::distance(fs::directory_iterator(dir_), fs::directory_iterator()), 1);
    EXPECT_TRUE(
        fileio::WriteFileReplacing(path, [](int fd) { return ::write(fd, "new", 3) == 3; }));
    ASSERT_TRUE(fileio::ReadWholeFile(path, back));
    EXPECT_EQ(back, "new");
}

}  // namespace
