// Replacing files of every kind a save may meet. Root may write anything, which would hide the
// permission cases, so when the tests run as root the save runs in a child process as the user
// nobody; the fixture is built and checked by the test itself.
#include <fcntl.h>
#include <grp.h>
#include <gtest/gtest.h>
#include <pwd.h>
#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstring>
#include <filesystem>
#include <fstream>
#include <functional>
#include <optional>
#include <set>
#include <sstream>

#include "platform/FileOutput.h"

namespace fs = std::filesystem;

namespace {

enum class As { User, Root };

struct Fixture {
    std::string target;  // the path saved to
    std::string skip;    // why the case cannot be built here
};

struct Case {
    const char* label;
    As as;
    std::function<Fixture(const fs::path& dir)> make;
    bool saves;     // what WriteFileReplacing answers
    bool likeOpen;  // and that is what an open for writing answers
    std::function<void(const std::string& target, uid_t user)> check;
};

Fixture Target(std::string path) {
    return Fixture{std::move(path), {}};
}
Fixture Skip(std::string why) {
    return Fixture{{}, std::move(why)};
}

void PrintTo(const Case& c, std::ostream* out) {
    *out << c.label;
}

struct Answer {
    int ok = 0;
    int error = 0;
    int openable = 0;
    int dropped = 1;
};

std::string Put(const fs::path& path, const std::string& text, mode_t mode) {
    std::ofstream(path, std::ios::binary) << text;
    ::chmod(path.c_str(), mode);
    return path.string();
}

std::string Content(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream s;
    s << in.rdbuf();
    return s.str();
}

struct stat Status(const std::string& path) {
    struct stat st {};
    ::lstat(path.c_str(), &st);
    return st;
}

void ExpectRegular(const std::string& path, const std::string& text, mode_t mode) {
    const struct stat st = Status(path);
    EXPECT_TRUE(S_ISREG(st.st_mode));
    EXPECT_EQ(st.st_mode & 07777, mode);
    EXPECT_EQ(Content(path), text);
}

std::set<std::string> Entries(const fs::path& dir) {
    std::set<std::string> out;
    for (const auto& e : fs::recursive_directory_iterator(dir)) out.insert(e.path().string());
    return out;
}

// Saves "new" to `target` in a child process, as (`uid`, `gid`) when `drop`, with umask 022.
// The fixture folder is where the case was built.
std::optional<Answer> SaveInChild(const fs::path& fixture, const std::string& target, bool drop,
                                  uid_t uid, gid_t gid) {
    int fds[2];
    if (::pipe(fds) != 0) return std::nullopt;
    const pid_t pid = ::fork();
    if (pid < 0) return std::nullopt;
    if (pid == 0) {
        ::close(fds[0]);
        Answer a;
        // The fixture's folder must be reachable too (a temporary folder under a private home is
        // not, for nobody).
        if (drop && (::setgroups(0, nullptr) != 0 || ::setgid(gid) != 0 || ::setuid(uid) != 0 ||
                     ::access(fixture.c_str(), W_OK | X_OK) != 0)) {
            a.dropped = 0;
            a.error = errno;
        } else {
            ::umask(022);
            const int fd = ::open(target.c_str(), O_WRONLY | O_NONBLOCK | O_NOCTTY);
            a.openable = fd >= 0;
            if (fd >= 0) ::close(fd);
            a.ok = fileio::WriteFileReplacing(target, std::string_view("new"));
            a.error = errno;
        }
        (void)!::write(fds[1], &a, sizeof a);
        ::_exit(0);
    }
    ::close(fds[1]);
    Answer a;
    const bool got = ::read(fds[0], &a, sizeof a) == static_cast<ssize_t>(sizeof a);
    ::close(fds[0]);
    int status = 0;
    ::waitpid(pid, &status, 0);
    if (!got) return std::nullopt;
    return a;
}

class Replacing : public ::testing::TestWithParam<Case> {
  protected:
    void SetUp() override {
        std::string pattern = (fs::temp_directory_path() / "plorix-replace-XXXXXX").string();
        ASSERT_NE(::mkdtemp(pattern.data()), nullptr);
        dir_ = pattern;
    }
    void TearDown() override {
        std::error_code ec;
        for (const auto& e : fs::recursive_directory_iterator(dir_, ec))
            if (e.is_directory() && !e.is_symlink())
                fs::permissions(e.path(), fs::perms::owner_all, fs::perm_options::add, ec);
        fs::remove_all(dir_, ec);
    }
    fs::path dir_;
};

TEST_P(Replacing, KeepsWhatTheTargetIsAndRefusesWhatMayNotBeWritten) {
    const Case& c = GetParam();
    const bool root = ::geteuid() == 0;
    if (c.as == As::Root && !root) GTEST_SKIP() << "runs only as root";
    // The user that owns the fixture and, unless the case is root's, saves.
    uid_t uid = ::geteuid();
    gid_t gid = ::getegid();
    if (root) {
        const passwd* nobody = ::getpwnam("nobody");
        if (!nobody) GTEST_SKIP() << "no user nobody to run the save as";
        uid = nobody->pw_uid;
        gid = nobody->pw_gid;
    }
    const Fixture fixture = c.make(dir_);
    if (!fixture.skip.empty()) GTEST_SKIP() << fixture.skip;
    for (const auto& e : fs::recursive_directory_iterator(dir_))
        ::lchown(e.path().c_str(), uid, gid);
    ::lchown(dir_.c_str(), uid, gid);
    std::set<std::string> before = Entries(dir_);

    const bool drop = root && c.as == As::User;
    const auto answer = SaveInChild(dir_, fixture.target, drop, uid, gid);
    ASSERT_TRUE(answer) << "the saving process gave no answer";
    if (!answer->dropped)
        GTEST_SKIP() << "cannot run the save as nobody here: " << std::strerror(answer->error);
    EXPECT_EQ(answer->ok != 0, c.saves) << std::strerror(answer->error);
    if (c.likeOpen) {
        EXPECT_EQ(answer->ok, answer->openable);
    }
    c.check(fixture.target, uid);
    // Nothing left behind, nothing else touched.
    if (c.saves) before.insert(fixture.target);
    EXPECT_EQ(Entries(dir_), before);
}

const std::string kLongestName = std::string(251, 'n') + ".txt";  // 255 bytes

const Case kCases[] = {
    {"ReadOnlyFile", As::User,
     [](const fs::path& d) { return Target(Put(d / "ro.txt", "old", 0444)); }, false, true,
     [](const std::string& t, uid_t) { ExpectRegular(t, "old", 0444); }},
    {"PrivateFile", As::User,
     [](const fs::path& d) { return Target(Put(d / "private.txt", "old", 0600)); }, true, true,
     [](const std::string& t, uid_t user) {
         ExpectRegular(t, "new", 0600);
         EXPECT_EQ(Status(t).st_uid, user);
     }},
    {"NewFile", As::User, [](const fs::path& d) { return Target((d / "new.txt").string()); }, true,
     false, [](const std::string& t, uid_t) { ExpectRegular(t, "new", 0644); }},
    // The link's folder may not be written: the replacement is made beside the link's target.
    {"SymbolicLink", As::User,
     [](const fs::path& d) {
         fs::create_directories(d / "files");
         fs::create_directories(d / "links");
         Put(d / "files" / "t.txt", "old", 0640);
         fs::create_symlink("../files/t.txt", d / "links" / "t");
         ::chmod((d / "links").c_str(), 0555);
         return Target((d / "links" / "t").string());
     },
     true, true,
     [](const std::string& t, uid_t) {
         EXPECT_TRUE(S_ISLNK(Status(t).st_mode));
         ExpectRegular(fs::path(t).parent_path().parent_path() / "files" / "t.txt", "new", 0640);
     }},
    {"DeviceNode", As::User,
     [](const fs::path& d) {
         const std::string node = (d / "null").string();
         if (::mknod(node.c_str(), S_IFCHR | 0666, ::makedev(1, 3)) != 0)
             return Skip(std::string("cannot make a device node: ") + std::strerror(errno));
         return Target(node);
     },
     false, false, [](const std::string& t, uid_t) { EXPECT_TRUE(S_ISCHR(Status(t).st_mode)); }},
    {"NamedPipe", As::User,
     [](const fs::path& d) {
         const std::string fifo = (d / "pipe").string();
         ::mkfifo(fifo.c_str(), 0666);
         return Target(fifo);
     },
     false, false, [](const std::string& t, uid_t) { EXPECT_TRUE(S_ISFIFO(Status(t).st_mode)); }},
    {"LongestName", As::User,
     [](const fs::path& d) {
         const std::string path = Put(d / kLongestName, "old", 0644);
         if (!fs::exists(path)) return Skip("the file system takes no 255-byte name");
         return Target(path);
     },
     true, true, [](const std::string& t, uid_t) { ExpectRegular(t, "new", 0644); }},
    {"NewFileOfLongestName", As::User,
     [](const fs::path& d) { return Target((d / kLongestName).string()); }, true, false,
     [](const std::string& t, uid_t) { ExpectRegular(t, "new", 0644); }},
    // Writable, but its folder is not: there is nowhere to put the replacement, and the old
    // file stays as it was.
    {"FileInReadOnlyFolder", As::User,
     [](const fs::path& d) {
         fs::create_directories(d / "locked");
         const std::string path = Put(d / "locked" / "f.txt", "old", 0644);
         ::chmod((d / "locked").c_str(), 0555);
         return Target(path);
     },
     false, false, [](const std::string& t, uid_t) { ExpectRegular(t, "old", 0644); }},
    // Root may write a read-only file of another user; it stays read-only and keeps its owner.
    {"ReadOnlyFileOfAnotherUserAsRoot", As::Root,
     [](const fs::path& d) { return Target(Put(d / "theirs.txt", "old", 0444)); }, true, true,
     [](const std::string& t, uid_t user) {
         ExpectRegular(t, "new", 0444);
         EXPECT_EQ(Status(t).st_uid, user);
     }},
};

INSTANTIATE_TEST_SUITE_P(FileOutput, Replacing, ::testing::ValuesIn(kCases),
                         [](const auto& info) { return std::string(info.param.label); });

}  // namespace
