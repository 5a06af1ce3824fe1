#include "files/whole_file.h"

#include <dirent.h>
#include <fcntl.h>
#include <signal.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>

namespace {

bool fail(const std::string& path, const char* what, int error_number, std::string& error) {
  error = path + ": " + what + " (" + std::strerror(error_number) + ")";
  return false;
}

// The folder of path, with its last separator, so the temporary file lands on the same disk.
std::string folder_of(const std::string& path) {
  size_t slash = path.rfind('/');
  return slash == std::string::npos ? std::string() : path.substr(0, slash + 1);
}

// The browser build keeps its files by the page's own sync of the browser's storage, and under
// node emscripten's fsync finds no mount to ask on the machine's file system and throws.
int sync_to_disk(int fd) {
#ifdef __EMSCRIPTEN__
  (void)fd;
  return 0;
#else
  return ::fsync(fd);
#endif
}

bool write_all(int fd, const char* data, size_t size) {
  while (size > 0) {
    ssize_t written = ::write(fd, data, size);
    if (written < 0) {
      if (errno == EINTR) continue;
      return false;
    }
    data += written;
    size -= size_t(written);
  }
  return true;
}

// The rename is an entry of the folder: synced too, so a power cut cannot bring the old file
// back. Best effort: some file systems cannot sync a folder, and the file itself is safe.
void sync_folder(const std::string& folder) {
  int fd = ::open(folder.empty() ? "." : folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (fd < 0) return;
  sync_to_disk(fd);
  ::close(fd);
}

// The temporary files of this program are named for their writer, so that a later write can
// tell the files of a killed writer from those of one still at work.
constexpr char TEMPORARY_PREFIX[] = ".rpg-write-";

// Removes the temporary files a killed writer left in folder: only those whose writer no longer
// runs, so a writer saving at this moment keeps its file.
void remove_abandoned_temporaries(const std::string& folder) {
  DIR* dir = ::opendir(folder.empty() ? "." : folder.c_str());
  if (!dir) return;
  const size_t prefix = sizeof TEMPORARY_PREFIX - 1;
  while (const dirent* entry = ::readdir(dir)) {
    if (std::strncmp(entry->d_name, TEMPORARY_PREFIX, prefix) != 0) continue;
    char* end = nullptr;
    const long writer = std::strtol(entry->d_name + prefix, &end, 10);
    if (end == entry->d_name + prefix || *end != '-' || writer <= 0) continue;
    if (::kill(pid_t(writer), 0) == 0 || errno != ESRCH) continue;
    ::unlinkat(::dirfd(dir), entry->d_name, 0);
  }
  ::closedir(dir);
}

// The file that path leads to: a link is followed, so the link stays and its target is
// replaced. Empty with error set when something other than a file stands there: a rename over
// a device would put a file in its place. status is the target's, st_nlink 0 when it is new.
std::string target_of(const std::string& path, struct stat& status, std::string& error) {
  status = {};
  if (::stat(path.c_str(), &status) != 0) {
    status = {};
    return path;
  }
  if (!S_ISREG(status.st_mode)) {
    error = path + ": cannot be written (" +
            (S_ISDIR(status.st_mode) ? "a folder" : "not a regular file") + " stands there)";
    return std::string();
  }
  char* resolved = ::realpath(path.c_str(), nullptr);
  if (!resolved) return path;
  std::string target = resolved;
  std::free(resolved);
  return target;
}

// Room for size bytes in the file, taken before its first byte changes, so a full disk stops
// the write while the old contents are whole. Best effort where the file system cannot.
bool reserve(int fd, size_t size) {
#if defined(FALLOC_FL_KEEP_SIZE) && !defined(__EMSCRIPTEN__)
  if (::fallocate(fd, FALLOC_FL_KEEP_SIZE, 0, off_t(size)) != 0 && errno == ENOSPC) return false;
#else
  (void)fd;
  (void)size;
#endif
  return true;
}

// A file with other names (hard links) keeps them only when written in place; the whole new
// file has been written beside it first, so the data is known to go to the disk.
bool write_in_place(const std::string& path, const char* data, size_t size, int& error_number) {
  int fd = ::open(path.c_str(), O_WRONLY | O_CLOEXEC);
  bool ok = fd >= 0 && reserve(fd, size) && write_all(fd, data, size) &&
            ::ftruncate(fd, off_t(size)) == 0 && sync_to_disk(fd) == 0;
  error_number = errno;
  if (fd >= 0 && ::close(fd) != 0 && ok) {
    ok = false;
    error_number = errno;
  }
  return ok;
}

}  // namespace

bool write_whole_file(const std::string& named_path, const void* data, size_t size,
                      Durability durability, std::string& error) {
  struct stat old;
  const std::string path = target_of(named_path, old, error);
  if (path.empty()) return false;
  const std::string folder = folder_of(path);
  remove_abandoned_temporaries(folder);
  std::string temporary = folder + TEMPORARY_PREFIX + std::to_string(long(::getpid())) + "-XXXXXX";
  int fd = ::mkstemp(temporary.data());
  if (fd < 0) return fail(named_path, "cannot be written", errno, error);
  const bool replacing = old.st_nlink > 0;
  if (replacing) {
    // The new file takes the old one's permissions, and its owner where the system allows.
    ::fchmod(fd, old.st_mode & 07777);
    if (old.st_uid != ::geteuid() || old.st_gid != ::getegid())
      (void)!::fchown(fd, old.st_uid, old.st_gid);
  } else {
    // mkstemp makes the file private; a new file gets the usual permissions.
    mode_t mask = ::umask(0);
    ::umask(mask);
    ::fchmod(fd, 0666 & ~mask);
  }
  const bool linked = old.st_nlink > 1;
  bool ok = write_all(fd, static_cast<const char*>(data), size);
  int saved_errno = errno;
  if (ok && (durability == Durability::SYNCED || linked) && sync_to_disk(fd) != 0) {
    ok = false;
    saved_errno = errno;
  }
  if (::close(fd) != 0 && ok) {
    ok = false;
    saved_errno = errno;
  }
  if (ok && linked) {
    ok = write_in_place(path, static_cast<const char*>(data), size, saved_errno);
    ::unlink(temporary.c_str());
    if (!ok)
      return fail(named_path, "cannot be written in place (it has other links)", saved_errno,
                  error);
    return true;
  }
  if (ok && std::rename(temporary.c_str(), path.c_str()) != 0) {
    ok = false;
    saved_errno = errno;
  }
  if (!ok) {
    ::unlink(temporary.c_str());
    return fail(named_path, "cannot be written", saved_errno, error);
  }
  if (durability == Durability::SYNCED) sync_folder(folder);
  return true;
}
