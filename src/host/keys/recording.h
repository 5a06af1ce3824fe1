// The recording writer: a key script of what a run let in, written line by line and flushed as
// it goes, so a run that crashes or is abandoned still leaves it whole for the bug report.
#pragma once
#include <cstdio>
#include <string>

#include "host/keys/key_script.h"
#include "host/keys/present_hashes.h"

class Recording {
 public:
  // False with error set when the file cannot be written (a FIFO nobody reads is refused at
  // once). The recording starts with "repeat off", the game, the build, the seed and, when one
  // is chosen, the language, flushed at once, so a file that takes nothing is refused here.
  bool start(const std::string& path, unsigned seed, const std::string& language,
             std::string& error);
  // Writes the hash lines still held and closes the file. A write that failed on the way ends
  // the run with status 1, said once.
  void finish();
  // The frame hash of the present just made, kept in the recording's hash lines.
  void add_present_hash(uint32_t hash);
  // A run whose data changes as it goes (live play, reloads) is for its maker, not a replay to
  // share and check: its recording replays, but carries no hash lines to give a verdict on.
  void leave_out_hashes() { hashes_left_out_ = true; }
  bool active() const { return file_ != nullptr; }
  // Writes and flushes one line, unless it would take the recording past its limit; then the
  // recording ends there, whole, and the run fails.
  void write_line(const std::string& line);
  // Tests stand in a small limit for the key script's, to reach it in a short run.
  void set_limit(size_t bytes) { limit_ = bytes; }

 private:
  void fail_write(int error_number);

  FILE* file_ = nullptr;
  std::string path_;
  bool failed_ = false;
  size_t written_ = 0;
  size_t limit_ = KEY_SCRIPT_LIMIT.bytes;
  HashLines hash_lines_;
  bool hashes_left_out_ = false;
};
