#include "platform/bounded_read.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

namespace {

// What a file is, when it is not a regular file, for "NAME: is a folder, not a file".
const char* kind_of(mode_t mode) {
  if (S_ISDIR(mode)) return "a folder";
  if (S_ISFIFO(mode)) return "a FIFO (named pipe)";
  if (S_ISCHR(mode) || S_ISBLK(mode)) return "a device";
  if (S_ISSOCK(mode)) return "a socket";
  return "not a regular file";
}

bool allowed(mode_t mode, FileKinds kinds) {
  if (S_ISREG(mode)) return true;
  return kinds == FileKinds::REGULAR_OR_PIPE && (S_ISFIFO(mode) || S_ISSOCK(mode));
}

bool refuse_kind(const std::string& name, mode_t mode, std::string& error) {
  error = name + ": is " + kind_of(mode) + ", not a file";
  return false;
}

// size is "N bytes, " when the size is known before reading, "" for a pipe.
std::string too_large(const std::string& name, const std::string& size, SizeLimit limit) {
  return name + ": " + size + "more than " + std::to_string(limit.bytes) + " bytes, the most " +
         limit.kind + " holds";
}

}  // namespace

bool read_bounded_file(const std::string& path, const std::string& name, FileKinds kinds,
                       SizeLimit limit, std::string& contents, std::string& error) {
  contents.clear();
  // The kind is known before opening: opening a FIFO nobody writes to would wait for ever.
  struct stat status;
  if (::stat(path.c_str(), &status) != 0) {
    error = name + ": cannot open (" + std::strerror(errno) + ")";
    return false;
  }
  if (!allowed(status.st_mode, kinds)) return refuse_kind(name, status.st_mode, error);
  int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
  if (fd < 0) {
    error = name + ": cannot open (" + std::strerror(errno) + ")";
    return false;
  }
  // The file may have been swapped between the look and the opening.
  if (::fstat(fd, &status) != 0 || !allowed(status.st_mode, kinds)) {
    ::close(fd);
    return refuse_kind(name, status.st_mode, error);
  }
  if (S_ISREG(status.st_mode)) {
    if (uintmax_t(status.st_size) > limit.bytes) {
      ::close(fd);
      error = too_large(name, std::to_string(status.st_size) + " bytes, ", limit);
      return false;
    }
    contents.reserve(size_t(status.st_size));
  }
  char block[65536];
  for (;;) {
    ssize_t got = ::read(fd, block, sizeof block);
    if (got < 0 && errno == EINTR) continue;
    if (got < 0) {
      int saved = errno;
      ::close(fd);
      error = name + ": read error (" + std::strerror(saved) + ")";
      contents.clear();
      return false;
    }
    if (got == 0) break;
    if (contents.size() + size_t(got) > limit.bytes) {
      ::close(fd);
      contents.clear();
      error = too_large(name, "", limit);
      return false;
    }
    contents.append(block, size_t(got));
  }
  ::close(fd);
  return true;
}
