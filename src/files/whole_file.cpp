#include "files/whole_file.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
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

}  // namespace

bool write_whole_file(const std::string& path, const void* data, size_t size,
                      Durability durability, std::string& error) {
  std::string temporary = folder_of(path) + ".rpg-write-XXXXXX";
  int fd = ::mkstemp(temporary.data());
  if (fd < 0) return fail(path, "cannot be written", errno, error);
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
    return fail(path, "cannot be written", saved_errno, error);
  }
  return true;
}
