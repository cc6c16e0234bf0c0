#include <gtest/gtest.h>
#include <unistd.h>

#include <cstring>
#include <filesystem>
#include <random>
#include <string>
#include <vector>

#include "platform/FileOutput.h"
#include "formats/vxtxtfile.h"
#include "platform/MessageBox.h"

namespace fs = std::filesystem;

namespace {

std::string Fixture(const char* name) {
    return std::string(PLORIX_TEST_DATA_DIR) + "/" + name;
}

struct ReadResult {
    std::vector<std::string> lines;
    int counted = -1;
    VXTxtFile::Fault fault = VXTxtFile::Fault::None;
};

// Counts, then reads to the end the way the importers do.
ReadResult ReadAll(const std::string& path, int blen = 1024) {
    ReadResult r;
    VXTxtFile f(10);
    if (!f.Open(path.c_str())) return r;
    r.counted = f.CountLines();
    std::vector<char> buf(static_cast<size_t>(blen));
    int n;
    while ((n = f.ReadLine(buf.data(), blen)) >= 0) {
        EXPECT_EQ(static_cast<size_t>(n), std::strlen(buf.data()));
        r.lines.emplace_back(buf.data(), static_cast<size_t>(n));
        if (r.lines.size() > 1000000) break;
    }
    r.fault = f.LastFault();
    return r;
}

// What the reader must deliver: split at LF, one CR before each LF dropped, a last line
// without LF kept (its CR dropped too), nothing for an empty file.
std::vector<std::string> ReferenceSplit(const std::string& text) {
    std::vector<std::string> out;
    size_t start = 0;
    while (start < text.size()) {
        size_t lf = text.find('\n', start);
        size_t end = lf == std::string::npos ? text.size() : lf;
        std::string line = text.substr(start, end - start);
        if (!line.empty() && line.back() == '\r') line.pop_back();
        out.push_back(line);
        start = end + 1;
    }
    return out;
}

class LineReader : public ::testing::Test {
  protected:
    void SetUp() override {
        dir_ = fs::temp_directory_path() /
               ("plorix-lines-" + std::to_string(::getpid()) + "-" +
                ::testing::UnitTest::GetInstance()->current_test_info()->name());
        fs::create_directories(dir_);
    }
    void TearDown() override { fs::remove_all(dir_); }
    std::string Write(const char* name, const std::string& bytes) {
        std::string path = (dir_ / name).string();
        EXPECT_TRUE(fileio::WriteFileReplacing(path, std::string_view(bytes)));
        return path;
    }
    fs::path dir_;
    std::vector<std::string> boxes_;
    msgbox::ScopedHandler collect_{[this](const msgbox::Message& m) {
        EXPECT_EQ(m.icon, msgbox::Icon::Stop);
        boxes_.push_back(m.caption + ": " + m.text);
    }};
};

TEST_F(LineReader, FixtureFiles) {
    struct Case {
        const char* file;
        std::vector<std::string> lines;
    };
    const Case cases[] = {
        {"crlf.txt", {"a", "b"}},
        // LF alone: the last byte of each line stays; the empty line stays empty.
        {"lf.txt", {"one", "two", "", "four"}},
        // The last line without a line feed is delivered whole, and counted.
        {"nofinal.txt", {"a", "bc"}},
        {"empty.txt", {}},
    };
    for (const Case& c : cases) {
        ReadResult r = ReadAll(Fixture(c.file));
        EXPECT_EQ(r.lines, c.lines) << c.file;
        EXPECT_EQ(r.counted, static_cast<int>(c.lines.size())) << c.file;
        EXPECT_EQ(r.fault, VXTxtFile::Fault::None) << c.file;
    }
}

TEST_F(LineReader, MatchesReferenceSplitAcrossBufferBoundaries) {
    // Lines of every length up to 1023 bytes with mixed line ends, so that line ends, CRs and
    // last lines fall on and around the 16384 and 32768 byte marks of the buffer.
    std::mt19937 rng(12345);
    for (int round = 0; round < 6; ++round) {
        std::string text;
        const size_t target = 40000 + static_cast<size_t>(round) * 29000;
        while (text.size() < target) {
            size_t len = rng() % 1024;
            if (len > 0 && rng() % 2) --len;  // room for the CR
            for (size_t i = 0; i < len; ++i) text.push_back(static_cast<char>('a' + rng() % 26));
            text += rng() % 2 ? "\r\n" : "\n";
        }
        // Pin a line end exactly on each buffer mark, then vary how the file ends.
        text[16383] = '\n';
        text[32767] = '\n';
        text[32768 + 16383] = '\n';
        if (round % 3 == 1) text += "last line without end";
        if (round % 3 == 2) text += "last\r";
        std::string path = Write("mixed.txt", text);
        ReadResult r = ReadAll(path);
        std::vector<std::string> want = ReferenceSplit(text);
        EXPECT_EQ(r.fault, VXTxtFile::Fault::None) << round;
        EXPECT_EQ(r.counted, static_cast<int>(want.size())) << round;
        ASSERT_EQ(r.lines.size(), want.size()) << round;
        for (size_t i = 0; i < want.size(); ++i)
            ASSERT_EQ(r.lines[i], want[i]) << round << " line " << i;
    }
}

TEST_F(LineReader, FileOfExactBufferMultiples) {
    // 32768 and 49152 bytes of 64-byte lines: the buffer is full right at the end of the file.
    for (size_t size : {size_t{32768}, size_t{49152}}) {
        std::string text;
        while (text.size() < size) text += std::string(62, 'x') + "\r\n";
        ReadResult r = ReadAll(Write("exact.txt", text));
        EXPECT_EQ(r.lines, ReferenceSplit(text)) << size;
        EXPECT_EQ(r.counted, static_cast<int>(size / 64)) << size;
    }
}

TEST_F(LineReader, LongLinesFailWithoutOverrun) {
    // The longest line that fits a 1024-byte buffer, then one byte more.
    std::string text = std::string(1023, 'a') + "\r\n" + std::string(1024, 'b') + "\r\nc\r\n";
    VXTxtFile f(10);
    ASSERT_EQ(f.Open(Write("long.txt", text).c_str()), 1);
    char buf[1024];
    EXPECT_EQ(f.ReadLine(buf, sizeof buf), 1023);
    EXPECT_EQ(std::string(buf), std::string(1023, 'a'));
    EXPECT_EQ(f.ReadLine(buf, sizeof buf), -1);
    EXPECT_EQ(f.LastFault(), VXTxtFile::Fault::LineTooLong);
    EXPECT_STREQ(buf, "");
    // The line stays unread: a larger buffer takes it, and reading goes on.
    std::vector<char> big(2048);
    EXPECT_EQ(f.ReadLine(big.data(), 2048), 1024);
    EXPECT_EQ(f.ReadLine(buf, sizeof buf), 1);
    EXPECT_EQ(f.ReadLine(buf, sizeof buf), -1);
    EXPECT_EQ(f.LastFault(), VXTxtFile::Fault::None);

    // A line longer than the whole buffer.
    VXTxtFile g(10);
    ASSERT_EQ(g.Open(Write("huge.txt", "x\n" + std::string(40000, 'y') + "\nz\n").c_str()), 1);
    EXPECT_EQ(g.CountLines(), 3);
    EXPECT_EQ(g.ReadLine(buf, sizeof buf), 1);
    EXPECT_EQ(g.ReadLine(buf, sizeof buf), -1);
    EXPECT_EQ(g.LastFault(), VXTxtFile::Fault::BufferOverflow);
    EXPECT_EQ(boxes_, std::vector<std::string>{"VXTxtFile: Buffer Over Flow"});
    // It stays stopped there rather than delivering the middle of that line as lines.
    EXPECT_EQ(g.ReadLine(buf, sizeof buf), -1);
    EXPECT_EQ(g.LastFault(), VXTxtFile::Fault::BufferOverflow);
}

TEST_F(LineReader, BufferLimitsAndClosedFile) {
    std::vector<char> buf(VXTxtFile::BufSize);
    VXTxtFile f(10);
    // No file: no line, and not an endless supply of empty ones.
    EXPECT_EQ(f.ReadLine(buf.data(), 100), -1);
    EXPECT_EQ(f.LastFault(), VXTxtFile::Fault::NoFile);
    EXPECT_EQ(f.CountLines(), 0);

    ASSERT_EQ(f.Open(Fixture("crlf.txt").c_str()), 1);
    EXPECT_EQ(f.Open(Fixture("lf.txt").c_str()), 0);  // already open
    EXPECT_EQ(f.ReadLine(buf.data(), 16384), -1);
    EXPECT_EQ(f.LastFault(), VXTxtFile::Fault::TooBigBuffer);
    EXPECT_EQ(boxes_, std::vector<std::string>{"VXTxtFile: Too big buffer"});
    EXPECT_EQ(f.ReadLine(nullptr, 10), -1);
    EXPECT_EQ(f.ReadLine(buf.data(), 0), -1);
    EXPECT_EQ(f.LastFault(), VXTxtFile::Fault::BadBuffer);
    EXPECT_EQ(f.ReadLine(buf.data(), 16383), 1);

    // CountLines in the middle leaves the read position alone.
    EXPECT_EQ(f.CountLines(), 2);
    EXPECT_EQ(f.ReadLine(buf.data(), 100), 1);
    EXPECT_STREQ(buf.data(), "b");

    // Open again after Close.
    f.Close();
    ASSERT_EQ(f.Open(Fixture("lf.txt").c_str()), 1);
    EXPECT_EQ(f.CountLines(), 4);
    EXPECT_EQ(f.ReadLine(buf.data(), 100), 3);
}

TEST_F(LineReader, RefusesWhatIsNotAReadableFile) {
    VXTxtFile f(10);
    EXPECT_EQ(f.Open((dir_ / "missing.txt").string().c_str()), 0);
    EXPECT_EQ(f.Open(dir_.string().c_str()), 0);  // a folder
    EXPECT_EQ(f.Open(nullptr), 0);
    char buf[8];
    EXPECT_EQ(f.ReadLine(buf, sizeof buf), -1);
}

}  // namespace
