#include "platform/FileReplacement.h"

#include <gtest/gtest.h>
#include <sys/resource.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <sys/un.h>
#include <unistd.h>

#include <csignal>
#include <fstream>
#include <sstream>

#include "support/TestText.h"

namespace {

namespace fs = std::filesystem;

std::size_t FilesIn(const fs::path& folder) {
  return static_cast<std::size_t>(
      std::distance(fs::directory_iterator(folder), fs::directory_iterator()));
}

TEST(FileReplacementTest, WritesThePartsInOrderAndKeepsAnExistingFilesPermissions) {
  const test::TempDir folder;
  const fs::path path = folder.path() / "result.csv";
  std::string error;
  const std::vector<std::string_view> first{"head\r\n", "", "a\r\n", "b"};
  ASSERT_TRUE(platform::ReplaceFile(path, first, error)) << error;
  EXPECT_EQ(test::FileContent(path), "head\r\na\r\nb");

  ASSERT_EQ(::chmod(path.c_str(), 0640), 0);
  const std::vector<std::string_view> second{"x"};
  ASSERT_TRUE(platform::ReplaceFile(path, second, error)) << error;
  EXPECT_EQ(test::FileContent(path), "x");
  struct stat status {};
  ASSERT_EQ(::stat(path.c_str(), &status), 0);
  EXPECT_EQ(status.st_mode & 0777, 0640u);
  EXPECT_EQ(FilesIn(folder.path()), 1u);  // no temporary file is left behind

  ASSERT_TRUE(platform::ReplaceFile(path, {}, error)) << error;
  EXPECT_EQ(test::FileContent(path), "");

  // A new private file is made private: it is never readable by others, not even briefly.
  const fs::path secret = folder.path() / "cookies.txt";
  ASSERT_TRUE(platform::ReplaceFile(secret, second, error, 0600)) << error;
  ASSERT_EQ(::stat(secret.c_str(), &status), 0);
  EXPECT_EQ(status.st_mode & 0777, 0600u);
}

TEST(FileReplacementTest, FailureLeavesTheOldFileAndSaysWhy) {
  const test::TempDir folder;
  std::string error;
  const std::vector<std::string_view> parts{"new"};
  EXPECT_FALSE(platform::ReplaceFile(folder.path() / "missing" / "a.txt", parts, error));
  EXPECT_EQ(error, "No such file or directory");
  EXPECT_FALSE(platform::ReplaceFile(folder.path(), parts, error));
  EXPECT_EQ(error, folder.path().string() + " is a folder, not a regular file");
  EXPECT_FALSE(platform::ReplaceFile("", parts, error));

  // A write that fails half way (here: past the file size limit) keeps the old content and
  // leaves no temporary file.
  const fs::path path = folder.path() / "kept.txt";
  std::ofstream(path) << "old";
  struct rlimit previous {};
  ASSERT_EQ(::getrlimit(RLIMIT_FSIZE, &previous), 0);
  const struct rlimit small = {1024, previous.rlim_max};
  const auto previousHandler = std::signal(SIGXFSZ, SIG_IGN);
  ASSERT_EQ(::setrlimit(RLIMIT_FSIZE, &small), 0);
  const std::string large(10000, 'x');
  const std::vector<std::string_view> tooLarge{large};
  const bool replaced = platform::ReplaceFile(path, tooLarge, error);
  ::setrlimit(RLIMIT_FSIZE, &previous);
  std::signal(SIGXFSZ, previousHandler);
  EXPECT_FALSE(replaced);
  EXPECT_EQ(error, "File too large");
  EXPECT_EQ(test::FileContent(path), "old");
  EXPECT_EQ(FilesIn(folder.path()), 1u);
}

// Makes a file of a kind that a save must not replace; false when this machine does not allow
// it (a device needs privileges).
using MakeOtherFile = bool (*)(const fs::path&);

struct OtherFileCase {
  const char* name;
  MakeOtherFile make;
  const char* kind;
  friend void PrintTo(const OtherFileCase& c, std::ostream* os) { *os << c.name; }
};

class OtherFileTest : public testing::TestWithParam<OtherFileCase> {};

// Neither a save nor its check replaces a device, a FIFO, a socket or a folder, named directly
// or through a link; the error names the file and its kind.
TEST_P(OtherFileTest, IsRefusedAndLeftAlone) {
  const OtherFileCase& c = GetParam();
  const test::TempDir folder;
  const fs::path other = folder.path() / "other";
  if (!c.make(other)) GTEST_SKIP() << "cannot make " << c.kind << " here";
  const fs::path link = folder.path() / "link.csv";
  fs::create_symlink("other", link);
  struct stat before {};
  ASSERT_EQ(::lstat(other.c_str(), &before), 0);

  const std::vector<std::string_view> parts{"new"};
  for (const fs::path& path : {other, link}) {
    std::string error;
    EXPECT_FALSE(platform::CheckReplaceable(path, error)) << path;
    EXPECT_EQ(error, other.string() + " is " + c.kind + ", not a regular file");
    error.clear();
    EXPECT_FALSE(platform::ReplaceFile(path, parts, error)) << path;
    EXPECT_EQ(error, other.string() + " is " + c.kind + ", not a regular file");
  }
  struct stat after {};
  ASSERT_EQ(::lstat(other.c_str(), &after), 0);
  EXPECT_EQ(after.st_ino, before.st_ino);
  EXPECT_EQ(after.st_mode, before.st_mode);
  EXPECT_TRUE(fs::is_symlink(link));
  EXPECT_EQ(FilesIn(folder.path()), 2u);
}

INSTANTIATE_TEST_SUITE_P(
    Kinds, OtherFileTest,
    testing::Values(
        OtherFileCase{"characterDevice",
                      [](const fs::path& p) {
                        return ::mknod(p.c_str(), S_IFCHR | 0666, makedev(1, 3)) == 0;
                      },
                      "a character device"},
        OtherFileCase{"fifo", [](const fs::path& p) { return ::mkfifo(p.c_str(), 0600) == 0; },
                      "a FIFO (named pipe)"},
        OtherFileCase{"socket",
                      [](const fs::path& p) {
                        const int s = ::socket(AF_UNIX, SOCK_STREAM, 0);
                        sockaddr_un address{};
                        address.sun_family = AF_UNIX;
                        std::snprintf(address.sun_path, sizeof address.sun_path, "%s", p.c_str());
                        const bool bound =
                            ::bind(s, reinterpret_cast<sockaddr*>(&address), sizeof address) == 0;
                        ::close(s);
                        return bound;
                      },
                      "a socket"},
        OtherFileCase{"folder", [](const fs::path& p) { return fs::create_directory(p); },
                      "a folder"}),
    [](const testing::TestParamInfo<OtherFileCase>& info) { return info.param.name; });

// A link is followed: its target is replaced in the target's own folder, through a chain of
// links, relative or absolute, and the links stay links; a dangling link makes its target.
TEST(FileReplacementTest, ReplacesTheTargetOfALink) {
  const test::TempDir folder;
  fs::create_directory(folder.path() / "data");
  fs::create_directory(folder.path() / "links");
  const fs::path target = folder.path() / "data" / "result.csv";
  std::ofstream(target) << "old";
  ::chmod(target.c_str(), 0640);
  fs::create_symlink("../data/result.csv", folder.path() / "links" / "relative");
  fs::create_symlink(folder.path() / "links" / "relative", folder.path() / "links" / "chain");

  std::string error;
  const std::vector<std::string_view> parts{"new"};
  ASSERT_TRUE(platform::ReplaceFile(folder.path() / "links" / "chain", parts, error)) << error;
  EXPECT_EQ(test::FileContent(target), "new");
  EXPECT_TRUE(fs::is_symlink(folder.path() / "links" / "chain"));
  EXPECT_TRUE(fs::is_symlink(folder.path() / "links" / "relative"));
  EXPECT_EQ(fs::status(target).permissions() & fs::perms::all,
            fs::perms::owner_read | fs::perms::owner_write | fs::perms::group_read);
  EXPECT_EQ(FilesIn(folder.path() / "data"), 1u);
  EXPECT_EQ(FilesIn(folder.path() / "links"), 2u);

  fs::create_symlink("../data/new.txt", folder.path() / "links" / "dangling");
  ASSERT_TRUE(platform::CheckReplaceable(folder.path() / "links" / "dangling", error)) << error;
  ASSERT_TRUE(platform::ReplaceFile(folder.path() / "links" / "dangling", parts, error)) << error;
  EXPECT_EQ(test::FileContent(folder.path() / "data" / "new.txt"), "new");

  fs::create_symlink("loop", folder.path() / "loop");
  EXPECT_FALSE(platform::ReplaceFile(folder.path() / "loop", parts, error));
  EXPECT_EQ(error, "Too many levels of symbolic links");
}

// The check before a save makes no file and fails where the save would.
TEST(FileReplacementTest, CheckFindsAFolderThatCannotTakeTheFile) {
  const test::TempDir folder;
  std::string error;
  EXPECT_TRUE(platform::CheckReplaceable(folder.path() / "result.csv", error)) << error;
  EXPECT_EQ(FilesIn(folder.path()), 0u);
  EXPECT_FALSE(platform::CheckReplaceable(folder.path() / "missing" / "result.csv", error));
  EXPECT_EQ(error, "No such file or directory");
  if (::geteuid() != 0) {  // root writes into any folder
    fs::create_directory(folder.path() / "locked");
    ::chmod((folder.path() / "locked").c_str(), 0500);
    EXPECT_FALSE(platform::CheckReplaceable(folder.path() / "locked" / "result.csv", error));
    EXPECT_EQ(error, "Permission denied");
  }
}

}  // namespace
