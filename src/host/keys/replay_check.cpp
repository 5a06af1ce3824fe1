/*
 * Compares a replay's frame hashes with those of its recording and gives one verdict. Everything
 * works on the single file-level check: start_replay_check resets it, check_present notes the
 * latest moment and the first mismatch, and report_replay_check turns that into a note. With no
 * recorded hashes the check stays off and the last two return at once. When the recording holds a
 * hash for every present, the verdict rests on those alone and not on checkpoints.
 */
#include "host/keys/replay_check.h"

#include <cinttypes>
#include <cstdio>

#include "platform/report.h"

namespace {

struct Moment {
  long present = 0;
  std::string scene;
  int64_t ms = 0;
};

struct Check {
  bool on = false;
  bool reported = false;
  std::string file;
  RecordedHashes recorded;
  long presents = 0;
  Moment last;              // the last present made
  Moment first_difference;  // present 0: none yet
  size_t checkpoints_passed = 0;
  long first_bad_checkpoint = 0;  // counted from 1; 0: none
};

Check check;

// "scene VILLAGE, 1:02.57 of game time"
std::string describe(const Moment& moment) {
  char time[32];
  // For 62570 ms this is 6257 centiseconds: 1 minute, 62 % 60 = 2 seconds and 57 hundredths, shown
  // as 1:02.57.
  int64_t centiseconds = moment.ms / 10;
  std::snprintf(time, sizeof time, "%" PRId64 ":%02" PRId64 ".%02" PRId64, centiseconds / 6000,
                centiseconds / 100 % 60, centiseconds % 100);
  return "scene " + (moment.scene.empty() ? std::string("none yet") : moment.scene) + ", " + time +
         " of game time";
}

std::string checkpoint_name(size_t number) {
  return "checkpoint " + std::to_string(number) + " (present " +
         std::to_string(check.recorded.checkpoints[number - 1].first) + ")";
}

}  // namespace

void start_replay_check(const std::string& file, RecordedHashes hashes) {
  check = Check{};
  check.on = !hashes.empty();
  check.file = file;
  check.recorded = std::move(hashes);
}

bool replay_checked() { return check.on; }

void check_present(long present, uint32_t hash, const std::string& scene, int64_t ms) {
  if (!check.on) return;
  check.presents = present;
  check.last = {present, scene, ms};
  const std::vector<uint32_t>& every = check.recorded.every;
  if (check.first_difference.present == 0 && size_t(present) <= every.size() &&
      every[size_t(present) - 1] != hash) {
    check.first_difference = check.last;
  }
  const auto& points = check.recorded.checkpoints;
  size_t next = check.checkpoints_passed;
  // Checkpoints are taken in order and matched by exact present number, so presents must come in
  // one by one; a skipped checkpoint blocks the later ones. After the first bad one, none are
  // compared.
  if (check.first_bad_checkpoint == 0 && next < points.size() && points[next].first == present) {
    if (points[next].second == hash) {
      ++check.checkpoints_passed;
    } else {
      check.first_bad_checkpoint = long(next) + 1;
    }
  }
}

void report_replay_check() {
  if (!check.on || check.reported) return;
  check.reported = true;
  const std::string& file = check.file;
  if (!check.recorded.every.empty()) {
    long recorded = long(check.recorded.every.size());
    if (check.first_difference.present == 0 && check.presents < recorded) {
      // The replay ended before the recorded run did: it differs from the present it lacks.
      check.first_difference = check.last;
      // With 100 presents recorded and 80 replayed, the verdict names present 81, with the scene
      // and time of present 80.
      check.first_difference.present = check.presents + 1;
    }
    if (check.first_difference.present == 0) {
      report_note(file + ": identical to the recording (" + std::to_string(recorded) +
                  " presents)");
    } else {
      report_note(file + ": differs from present " +
                  std::to_string(check.first_difference.present) + " on (" +
                  describe(check.first_difference) + ")");
    }
    return;
  }
  size_t total = check.recorded.checkpoints.size();
  // If 2 of 5 checkpoints matched and the run then ended, the third counts as the bad one.
  if (check.first_bad_checkpoint == 0 && check.checkpoints_passed < total) {
    check.first_bad_checkpoint = long(check.checkpoints_passed) + 1;  // never reached
  }
  if (check.first_bad_checkpoint == 0) {
    report_note(file + ": identical to the recording at its " + std::to_string(total) +
                " checkpoints");
  } else if (check.checkpoints_passed == 0) {
    // With none passed there is no last good checkpoint to name, and checkpoint_name counts from
    // 1, so 0 must not reach it.
    report_note(file + ": differs by " + checkpoint_name(1) + ", the first");
  } else {
    report_note(file + ": matches up to " + checkpoint_name(check.checkpoints_passed) +
                ", differs by " + checkpoint_name(size_t(check.first_bad_checkpoint)));
  }
}
