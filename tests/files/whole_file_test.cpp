/*
 * Runs write_whole_file on real files and checks the result from outside, through read_file, stat
 * and a count of folder entries. Each test works in its own TempDir, so the count covers just what
 * that test put there plus anything the writer left behind. Between them the tests cover the
 * contents after success and after failure, the permission bits, hard links, and the sweep of
 * temporary files whose writer has ended.
 */
#include "files/whole_file.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>

#include "support/temp_dir.h"

namespace {

// The iterator skips "." and ".." but lists other names that begin with a dot, so a leftover
// ".rpg-write-" file raises the count. It does not descend into subfolders.
size_t entries_in(const std::string& folder) {
  size_t count = 0;
  for (auto& entry : std::filesystem::directory_iterator(folder)) {
    (void)entry;
    ++count;
  }
  return count;
}

TEST(WholeFile, ReplacesTheTargetWholeAndLeavesNoTemporaryFile) {
  TempDir dir;
  dir.write("out.bin", std::string("old contents"));
  for (Durability durability : {Durability::SYNCED, Durability::UNSYNCED}) {
    std::string error;
    // The length 9 is passed because the text holds a zero byte: 3 + 1 + 5. Built without it, the
    // string would end at "new" and a writer that stops at a zero would pass.
    ASSERT_TRUE(
        write_whole_file(dir.file("out.bin"), std::string("new\0bytes", 9), durability, error))
        << error;
    EXPECT_EQ(read_file(dir.file("out.bin")), std::string("new\0bytes", 9));
    EXPECT_EQ(entries_in(dir.path()), 1u);
  }
  std::string error;
  // Zero bytes must still create the file; no data is not a reason to skip the write.
  ASSERT_TRUE(write_whole_file(dir.file("empty"), "", 0, Durability::SYNCED, error));
  EXPECT_EQ(read_file(dir.file("empty")), "");
}

TEST(WholeFile, AFailedWriteKeepsTheOldFileAndNamesTheTarget) {
  TempDir dir;
  std::filesystem::create_directory(dir.file("locked"));
  dir.write("locked/keep.txt", std::string("precious"));
  ::chmod(dir.file("locked").c_str(), 0555);
  std::string error;
  // The result is kept and checked later, so that the folder is made writable again before any
  // check can end the test.
  bool written =
      write_whole_file(dir.file("locked/keep.txt"), std::string("lost"), Durability::SYNCED, error);
  ::chmod(dir.file("locked").c_str(), 0755);
  if (::geteuid() != 0) {
    // root may write anywhere, so only the folder-is-a-target case below holds for it
    EXPECT_FALSE(written);
    // rfind with position 0 asks whether the message starts with this text; the system's reason
    // after the bracket is left open.
    EXPECT_EQ(error.rfind(dir.file("locked/keep.txt") + ": cannot be written (", 0), 0u) << error;
    EXPECT_EQ(read_file(dir.file("locked/keep.txt")), "precious");
    EXPECT_EQ(entries_in(dir.file("locked")), 1u);
  }
  // A folder in the target's place cannot be replaced by a file, for anyone.
  std::filesystem::create_directory(dir.file("folder"));
  EXPECT_FALSE(write_whole_file(dir.file("folder"), std::string("x"), Durability::UNSYNCED, error));
  EXPECT_TRUE(std::filesystem::is_directory(dir.file("folder")));
  // The two entries are "locked" and "folder".
  EXPECT_EQ(entries_in(dir.path()), 2u) << "no temporary file left beside the target";
}

TEST(WholeFile, KeepsTheUsualPermissions) {
  TempDir dir;
  std::string error;
  // The umask is fixed so that the expected mode does not depend on who runs the test: 0666
  // without 022 is 0644.
  mode_t mask = ::umask(022);
  ASSERT_TRUE(write_whole_file(dir.file("p"), std::string("x"), Durability::UNSYNCED, error));
  ::umask(mask);
  struct stat info;
  ASSERT_EQ(::stat(dir.file("p").c_str(), &info), 0);
  EXPECT_EQ(info.st_mode & 0777, 0644u);
}

TEST(WholeFile, AReplacedFileKeepsItsPermissionsAndItsHardLinks) {
  TempDir dir;
  dir.write("private", std::string("old"));
  ::chmod(dir.file("private").c_str(), 0600);
  dir.write("linked", std::string("old"));
  // Both names now share one inode. Renaming a new file over "linked" would leave "other name" on
  // the old inode with the old contents, which the st_ino comparison below would show.
  ASSERT_EQ(::link(dir.file("linked").c_str(), dir.file("other name").c_str()), 0);
  std::string error;
  ASSERT_TRUE(write_whole_file(dir.file("private"), std::string("new"), Durability::SYNCED, error));
  ASSERT_TRUE(
      write_whole_file(dir.file("linked"), std::string("longer new"), Durability::UNSYNCED, error))
      << error;
  struct stat info, other;
  ASSERT_EQ(::stat(dir.file("private").c_str(), &info), 0);
  EXPECT_EQ(info.st_mode & 0777, 0600u);
  EXPECT_EQ(read_file(dir.file("private")), "new");
  ASSERT_EQ(::stat(dir.file("linked").c_str(), &info), 0);
  ASSERT_EQ(::stat(dir.file("other name").c_str(), &other), 0);
  EXPECT_EQ(info.st_ino, other.st_ino) << "the hard link was split";
  EXPECT_EQ(read_file(dir.file("other name")), "longer new");
  // Five bytes over ten: without cutting the file to length, the other name would read "shortr
  // new".
  ASSERT_TRUE(
      write_whole_file(dir.file("linked"), std::string("short"), Durability::SYNCED, error));
  EXPECT_EQ(read_file(dir.file("other name")), "short");
  EXPECT_EQ(entries_in(dir.path()), 3u);
}

TEST(WholeFile, RemovesOnlyTheTemporaryFilesOfWritersThatNoLongerRun) {
  TempDir dir;
  // A child that has ended: its pid names no running process once it is reaped.
  pid_t ended = ::fork();
  // _exit leaves the child without running the exit handlers or flushing the output buffers it
  // copied from the test process.
  if (ended == 0) ::_exit(0);
  ASSERT_GT(ended, 0);
  ::waitpid(ended, nullptr, 0);
  // The number in the name is the writer's pid. The test's own pid stands for a writer still
  // running.
  const std::string abandoned = ".rpg-write-" + std::to_string(ended) + "-abcdef";
  const std::string at_work = ".rpg-write-" + std::to_string(::getpid()) + "-abcdef";
  for (const std::string& name : {abandoned, at_work, std::string(".rpg-write-XYZabc")})
    dir.write(name, std::string("part"));
  std::string error;
  // Writing an unrelated target in the same folder is what sets off the sweep.
  ASSERT_TRUE(write_whole_file(dir.file("out"), std::string("x"), Durability::UNSYNCED, error));
  EXPECT_FALSE(std::filesystem::exists(dir.file(abandoned)));
  EXPECT_TRUE(std::filesystem::exists(dir.file(at_work))) << "a writer at work keeps its file";
  EXPECT_TRUE(std::filesystem::exists(dir.file(".rpg-write-XYZabc"))) << "no writer named";
}

}  // namespace
