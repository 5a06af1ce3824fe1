#include "host/keys/recording.h"

#include "host/run_end/run_end.h"

bool Recording::start(const std::string& path, unsigned seed, const std::string& language,
                      std::string& error) {
  finish();
  file_ = std::fopen(path.c_str(), "w");
  if (!file_) {
    error = path + ": cannot be written";
    return false;
  }
  path_ = path;
  written_ = 0;
  failed_ = false;
  // The recording lists the repeats it saw as presses, so a replay must not add its own.
  write_line("# key events recorded by rpg\nrepeat off\nseed " + std::to_string(seed) + "\n" +
             (language.empty() ? "" : "language " + language + "\n"));
  return true;
}

void Recording::finish() {
  if (!file_) return;
  // A write that failed earlier, in any flush, leaves the error flag set.
  bool failed = std::ferror(file_) != 0;
  if (std::fclose(file_) != 0 || failed) fail_write();
  file_ = nullptr;
}

void Recording::fail_write() {
  if (!failed_) fail_output(path_ + ": recording could not be written");
  failed_ = true;
}

void Recording::write_line(const std::string& line) {
  if (!file_) return;
  if (written_ + line.size() > limit_) {
    fail_output(path_ + ": the recording would pass " + std::to_string(limit_) +
                " bytes, the most " + KEY_SCRIPT_LIMIT.kind + " holds");
    finish();
    return;
  }
  written_ += line.size();
  std::fputs(line.c_str(), file_);
  if (std::fflush(file_) != 0) fail_write();
}
