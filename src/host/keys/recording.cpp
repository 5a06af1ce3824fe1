#include "host/keys/recording.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <cinttypes>
#include <cstring>

#include "platform/data_files.h"

#include "host/run_end/run_end.h"

namespace {

// Opened without waiting: a FIFO nobody reads fails at once (ENXIO) instead of blocking the run;
// one with a reader, or a file, then takes the lines as usual.
FILE* open_without_waiting(const std::string& path, std::string& error) {
  int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_NONBLOCK | O_CLOEXEC, 0666);
  if (fd < 0) {
    error = errno == ENXIO ? path + ": a FIFO (named pipe) that nobody reads: refused"
                           : path + ": cannot be written (" + std::strerror(errno) + ")";
    return nullptr;
  }
  int flags = ::fcntl(fd, F_GETFL);
  if (flags >= 0) ::fcntl(fd, F_SETFL, flags & ~O_NONBLOCK);
  FILE* stream = ::fdopen(fd, "w");
  if (!stream) {
    error = path + ": cannot be written (" + std::strerror(errno) + ")";
    ::close(fd);
  }
  return stream;
}

}  // namespace

bool Recording::start(const std::string& path, unsigned seed, const std::string& language,
                      std::string& error) {
  finish();
  file_ = open_without_waiting(path, error);
  if (!file_) return false;
  path_ = path;
  written_ = 0;
  failed_ = false;
  hash_lines_ = HashLines();
  hashes_left_out_ = false;
  // The recording lists the repeats it saw as presses, so a replay must not add its own. The
  // game and the build let a replay refuse another game and warn of another build.
  char game[32];
  std::snprintf(game, sizeof game, "game %016" PRIx64 "\n", data_content_identity());
  const std::string head = std::string("# key events recorded by rpg\nrepeat off\n") + game +
                           "build " RPG_VERSION "\nseed " + std::to_string(seed) + "\n" +
                           (language.empty() ? "" : "language " + language + "\n");
  written_ = head.size();
  // A recording that cannot take its first lines is refused before the run starts.
  if (std::fputs(head.c_str(), file_) < 0 || std::fflush(file_) != 0) {
    error = path + ": cannot be written (" + std::strerror(errno) + ")";
    std::fclose(file_);
    file_ = nullptr;
    return false;
  }
  return true;
}

void Recording::add_present_hash(uint32_t hash) {
  if (file_ && !hashes_left_out_) write_line(hash_lines_.add(hash));
}

void Recording::finish() {
  if (!file_) return;
  if (!hashes_left_out_) write_line(hash_lines_.finish());
  if (!file_) return;  // that line passed the limit, and the recording is closed
  int error_number = 0;
  if (std::fflush(file_) != 0) {
    error_number = errno;
  } else if (std::ferror(file_)) {
    error_number = EIO;
  }
  if (std::fclose(file_) != 0 && error_number == 0) error_number = errno;
  file_ = nullptr;
  if (error_number != 0) fail_write(error_number);
}

// Said once, with the reason; the recording stops there, and the run fails at its end.
void Recording::fail_write(int error_number) {
  if (!failed_) {
    fail_output(path_ + ": the recording cannot be written (" + std::strerror(error_number) + ")");
  }
  failed_ = true;
  if (file_) {
    std::fclose(file_);
    file_ = nullptr;
  }
}

void Recording::write_line(const std::string& line) {
  if (!file_ || line.empty()) return;
  if (written_ + line.size() > limit_) {
    fail_output(path_ + ": the recording would pass " + std::to_string(limit_) +
                " bytes, the most " + KEY_SCRIPT_LIMIT.kind + " holds");
    hash_lines_ = HashLines();
    finish();
    return;
  }
  written_ += line.size();
  std::fputs(line.c_str(), file_);
  if (std::fflush(file_) != 0) fail_write(errno);
}
