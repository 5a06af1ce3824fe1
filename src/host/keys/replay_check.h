// A replay checked against its recording: each present's frame hash compared with the one the
// recording holds for it (every present's, or a link's checkpoints), and one line at the end of
// the run that says whether the replay showed what the recorded run showed, and from where not.
#pragma once
#include <cstdint>
#include <string>
#include <utility>
#include <vector>

struct RecordedHashes {
  std::vector<uint32_t> every;                         // present N's at N - 1
  std::vector<std::pair<long, uint32_t>> checkpoints;  // (present, hash), presents rising
  bool empty() const { return every.empty() && checkpoints.empty(); }
};

// From here on each present is compared; file names the replay in the verdict.
void start_replay_check(const std::string& file, RecordedHashes hashes);
bool replay_checked();
// Present number present (counted from 1) showed hash; scene is the scene it belongs to and ms
// the game's time at it.
void check_present(long present, uint32_t hash, const std::string& scene, int64_t ms);
// The verdict, once, after the last present: "FILE: identical to the recording", "FILE: differs
// from present N on (...)", or for checkpoints "FILE: matches up to checkpoint A (...), differs
// by checkpoint B (...)". A note in the program's voice: a differing replay is a finding, no fault.
void report_replay_check();
