#include "files/whole_file.h"

#include <fcntl.h>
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
  ::fsync(fd);
  ::close(fd);
}

// The file that path leads to: a link is followed, so the link stays and its target is
// replaced. Empty with error set when something other than a file stands there: a rename over
// a device would put a file in its place.
std::string target_of(const std::string& path, std::string& error) {
  struct stat status;
  if (::stat(path.c_str(), &status) != 0) return path;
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

}  // namespace

bool write_whole_file(const std::string& named_path, const void* data, size_t size,
                      Durability durability, std::string& error) {
  const std::string path = target_of(named_path, error);
  if (path.empty()) return false;
  std::string temporary = folder_of(path) + ".rpg-write-XXXXXX";
  int fd = ::mkstemp(temporary.data());
  if (fd < 0) return fail(named_path, "cannot be written", errno, error);
  // mkstemp makes the file private; a whole-file write gives it the usual permissions.
  mode_t mask = ::umask(0);
  ::umask(mask);
  ::fchmod(fd, 0666 & ~mask);
  bool ok = write_all(fd, static_cast<const char*>(data), size);
  int saved_errno = errno;
  if (ok && durability == Durability::SYNCED && ::fsync(fd) != 0) {
    ok = false;
    saved_errno = errno;
  }
  if (::close(fd) != 0 && ok) {
    ok = false;
    saved_errno = errno;
  }
  if (ok && std::rename(temporary.c_str(), path.c_str()) != 0) {
    ok = false;
    saved_errno = errno;
  }
  if (!ok) {
    ::unlink(temporary.c_str());
    return fail(named_path, "cannot be written", saved_errno, error);
  }
  if (durability == Durability::SYNCED) sync_folder(folder_of(path));
  return true;
}
