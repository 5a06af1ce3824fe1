#include "files/output_stream.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

std::FILE* open_output_stream(const std::string& path, std::string& error) {
  // Without a reader, a FIFO opened without waiting fails with ENXIO; a file opens as usual.
  int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_NONBLOCK | O_CLOEXEC, 0666);
  if (fd < 0) {
    error = errno == ENXIO ? path + ": a FIFO (named pipe) that nobody reads: refused"
                           : path + ": cannot be written (" + std::strerror(errno) + ")";
    return nullptr;
  }
  int flags = ::fcntl(fd, F_GETFL);
  if (flags >= 0) ::fcntl(fd, F_SETFL, flags & ~O_NONBLOCK);
  std::FILE* stream = ::fdopen(fd, "w");
  if (!stream) {
    error = path + ": cannot be written (" + std::strerror(errno) + ")";
    ::close(fd);
  }
  return stream;
}
