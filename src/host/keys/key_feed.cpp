/*
 * Lets key, save, load and command events through to the game at counted moments and writes them
 * to a running recording. after_present and at_poll move the counts on and deliver what has come
 * due; a blocking wait takes the next event outright through jump_to_next_event or take_live_key.
 * Script and source events pass through deliver_next, live ones through deliver_live, and both
 * meet in the same deliver functions. A requested quit stops the delivery loops, so events behind
 * it stay where they are.
 */
#include "host/keys/key_feed.h"

#include <cstdio>

#include "host/between_frames/frame_top.h"
#include "host/keys/key_names.h"
#include "host/keys/set1_key.h"
#include "host/run_end/run_end.h"
#include "input/keyboard.h"
#include "platform/exit_status.h"
#include "platform/platform.h"
#include "platform/platform_seam.h"

namespace {

constexpr uint8_t SCAN_ENTER_CODE = 0x1C;  // a caption's wait ends once Enter comes

}  // namespace

KeyFeed& key_feed() {
  static KeyFeed feed;
  return feed;
}

// Handlers and the recording outlive a reset, but the present limit, auto page time and event
// source do not, so those three are set after a start call. next_repeat_time_ needs no clearing:
// it is read only while repeat_code_ is not negative.
void KeyFeed::reset() {
  platform_clear_quit();
  drop_frame_top_work();
  events_.clear();
  source_ = nullptr;
  next_ = 0;
  presents_ = 0;
  polls_ = 0;
  max_presents_ = -1;
  previous_delivery_present_ = 0;
  virtual_time_ = 0;
  last_event_pressed_esc_ = false;
  loop_pass_after_esc_ = false;
  repeats_on_ = true;
  repeat_code_ = -1;
  held_.reset();
  live_events_.clear();
  save_slot_ = QUICK_SLOT;
  auto_page_ms_ = 0;
  auto_page_release_due_ = false;
  caption_showing_ = false;
}

void KeyFeed::start_script(const std::vector<KeyEvent>& events) {
  reset();
  scripted_ = true;
  events_ = events;
  // Settings lines ahead of the first event must hold before that event is let in.
  apply_settings();
}

void KeyFeed::start_live() {
  reset();
  scripted_ = false;
}

void KeyFeed::live_key(uint8_t scan_byte) {
  if (scripted_) return;
  KeyEvent event;
  event.scan_byte = scan_byte;
  live_events_.push_back(event);
}

void KeyFeed::live_save(int slot) {
  if (scripted_) return;
  KeyEvent event;
  event.save = true;
  event.slot = slot;
  live_events_.push_back(event);
}

void KeyFeed::live_load(const std::string& save_bytes) {
  if (scripted_) return;
  KeyEvent event;
  event.load = true;
  event.carries_save = true;
  event.load_bytes = save_bytes;
  live_events_.push_back(event);
}

void KeyFeed::live_command(const KeyEvent& event) {
  if (scripted_) return;
  live_events_.push_back(event);
}

void KeyFeed::deliver_live(bool taken_by_wait) {
  // The event leaves the queue before its handler runs, so whatever the handler queues cannot
  // disturb the one in hand.
  KeyEvent event = std::move(live_events_.front());
  live_events_.pop_front();
  if (event.command != MakerCommand::NONE) {
    deliver_command(event, taken_by_wait);
  } else if (event.save) {
    deliver_save(event.slot, taken_by_wait);
  } else if (event.load) {
    deliver_load(event, taken_by_wait);
  } else {
    deliver(event.scan_byte, taken_by_wait);
  }
}

void KeyFeed::after_present() {
  ++presents_;
  polls_ = 0;
  virtual_time_ += VIRTUAL_UNITS_PER_PRESENT;
  // With a limit of 3 the third present asks for the quit and returns, so events due at present 3
  // are not delivered.
  if (max_presents_ >= 0 && presents_ >= max_presents_) {
    request_quit(EXIT_PRESENT_LIMIT, "present limit reached");
    return;
  }
  // The automatic tap is let go one present after its press, as a script's tap is.
  if (auto_page_release_due_) {
    auto_page_release_due_ = false;
    deliver(AUTO_PAGE_KEY | SCAN_BREAK_BIT, false);
  }
  let_due_events_in();
}

void KeyFeed::at_poll() {
  ++polls_;
  while (!live_events_.empty() && !quit_requested()) deliver_live(false);
  let_due_events_in();
  let_repeats_in();
}

// The event's own time is ignored: one written for present 900 is delivered at present 10 if a
// wait comes there. False means only that the run is not scripted; a pending quit also gives true.
bool KeyFeed::jump_to_next_event() {
  if (!scripted_) return false;
  if (quit_requested()) return true;
  if (!has_next_event()) {
    request_quit(EXIT_SCRIPT_ENDED, "input script ended");
    return true;
  }
  deliver_next(true);
  return true;
}

bool KeyFeed::take_live_key(int64_t waited_ms) {
  if (!live_events_.empty()) {
    deliver_live(true);
    return true;
  }
  // A release still due blocks a second tap, so presses and releases alternate. The press is
  // recorded as "@wait press F10", its release as "@N/0 release F10", because after_present has
  // just zeroed the polls.
  if (auto_page_ms_ > 0 && !caption_showing_ && !auto_page_release_due_ &&
      waited_ms >= auto_page_ms_) {
    deliver(AUTO_PAGE_KEY, true);
    auto_page_release_due_ = true;
    return true;
  }
  return false;
}

void KeyFeed::at_loop_pass(LoopWaits waits) {
  if (!scripted_ || quit_requested()) return;
  if (has_next_event()) {
    // Events timed by presents or polls come due as the counts rise; an @wait event has no such
    // moment and could hold the run forever.
    if (events_[next_].kind == KEY_AT_WAIT) end_if_no_wait_can_come(waits);
    return;
  }
  // A final Esc press ends the game the normal way: the pass that sees it comes first.
  if (last_event_pressed_esc_ && !loop_pass_after_esc_) {
    loop_pass_after_esc_ = true;
    return;
  }
  request_quit(EXIT_SCRIPT_ENDED, "input script ended");
}

void KeyFeed::after_delay(unsigned ms) { virtual_time_ += int64_t(ms) * VIRTUAL_UNITS_PER_MS; }

void KeyFeed::end_if_no_wait_can_come(LoopWaits waits) {
  // Only keys already down can act before the @wait is taken.
  const std::string where =
      "input script: line " + std::to_string(events_[next_].line) + ": an @wait event, but ";
  if (waits == LoopWaits::NONE) {
    request_quit(EXIT_SCRIPT_ENDED, where + "no wait can come before the game starts");
  } else if (waits == LoopWaits::FROM_HELD_KEYS && held_.none()) {
    request_quit(EXIT_SCRIPT_ENDED, where + "no key is held, so no wait can come");
  } else if (presents_ - previous_delivery_present_ >= MAX_PRESENTS_BEFORE_A_WAIT) {
    request_quit(EXIT_SCRIPT_ENDED, where + "no wait came in " +
                                        std::to_string(MAX_PRESENTS_BEFORE_A_WAIT) +
                                        " presents (ten minutes of game time)");
  }
}

// With a source this may replace the contents of events_, so no reference into events_ may be held
// across the call.
bool KeyFeed::has_next_event() {
  if (next_ < events_.size()) return true;
  if (!source_) return false;
  // Delivered events are dropped, so an endless run holds one event, not all of them.
  events_.clear();
  next_ = 0;
  events_.push_back(source_());
  return true;
}

bool KeyFeed::next_is_due() {
  if (!has_next_event()) return false;
  const KeyEvent& event = events_[next_];
  switch (event.kind) {
    case KEY_AT_PRESENT: return presents_ >= event.present;
    case KEY_AT_POLL:
      // "@5/2" is due at the second poll after present 5, or at present 6 if fewer polls came.
      return presents_ > event.present || (presents_ == event.present && polls_ >= event.poll);
    case KEY_AFTER_PREVIOUS:
      // A difference, not a sum: @+N may be as large as a long holds.
      return presents_ - previous_delivery_present_ >= event.present;
    default: return false;
  }
}

// Events go in script order: one that is not yet due holds back those behind it, whatever their
// times.
void KeyFeed::let_due_events_in() {
  while (!quit_requested() && next_is_due()) deliver_next(false);
}

void KeyFeed::deliver_next(bool taken_by_wait) {
  const KeyEvent& event = events_[next_++];
  uint8_t scan_byte = event.scan_byte;
  previous_delivery_present_ = presents_;
  if (event.save || event.load || event.command != MakerCommand::NONE) {
    // No key moves: a held key goes on repeating.
    apply_settings();
    last_event_pressed_esc_ = false;
    if (event.command != MakerCommand::NONE) {
      deliver_command(event, taken_by_wait);
    } else if (event.save) {
      deliver_save(event.slot, taken_by_wait);
    } else {
      deliver_load(event, taken_by_wait);
    }
    return;
  }
  if (scan_byte < SCAN_BREAK_BIT) {
    // A press made while repeats are off never repeats, even if they come back on.
    repeat_code_ = repeats_on_ ? scan_byte : -1;
    next_repeat_time_ = virtual_time_ + TYPEMATIC_DELAY_MS * VIRTUAL_UNITS_PER_MS;
  } else if (scan_byte - SCAN_BREAK_BIT == repeat_code_) {
    repeat_code_ = -1;
  }
  // This runs after the repeat is armed, so a "repeat off" line right behind a press cancels it.
  // It also moves next_ past trailing settings, so the test below still finds a final Esc to be
  // the last event.
  apply_settings();
  last_event_pressed_esc_ = !source_ && next_ >= events_.size() && scan_byte == SCAN_ESC;
  deliver(scan_byte, taken_by_wait);
}

// next_is_due has no case for settings lines, so one left at next_ would block the script.
void KeyFeed::apply_settings() {
  while (next_ < events_.size() &&
         (events_[next_].kind == KEY_REPEAT_ON || events_[next_].kind == KEY_REPEAT_OFF)) {
    repeats_on_ = events_[next_].kind == KEY_REPEAT_ON;
    if (!repeats_on_) repeat_code_ = -1;
    ++next_;
  }
}

void KeyFeed::let_repeats_in() {
  if (!repeats_on_) return;
  // The due time steps by the interval, not from now, so a poll after a long delay delivers the
  // repeats missed meanwhile. Live keys do not pass through deliver_next and so arm no repeat
  // here.
  while (!quit_requested() && repeat_code_ >= 0 && next_repeat_time_ <= virtual_time_) {
    next_repeat_time_ += TYPEMATIC_INTERVAL_MS * VIRTUAL_UNITS_PER_MS;
    deliver(uint8_t(repeat_code_), false);
  }
}

void KeyFeed::deliver(uint8_t scan_byte, bool taken_by_wait) {
  if (scan_byte == SCAN_ENTER_CODE) caption_showing_ = false;
  // Press and release share one bit: 0x1C sets bit 0x1C and 0x9C clears it.
  held_[scan_byte & ~SCAN_BREAK_BIT] = scan_byte < SCAN_BREAK_BIT;
  record(scan_byte, taken_by_wait);
  platform_deliver_key(scan_byte);
}

void KeyFeed::deliver_save(int slot, bool taken_by_wait) {
  std::string what = "save";
  if (slot != QUICK_SLOT) what += " slot " + std::to_string(slot);
  record_line(what, taken_by_wait);
  // The slot is stored before the request, so the save that follows finds it in save_slot().
  save_slot_ = slot;
  platform_request_save();
}

void KeyFeed::deliver_load(const KeyEvent& event, bool taken_by_wait) {
  // The handler fills this copy, and the copy is what gets recorded: a slot load is written as
  // "load HEX".
  std::string bytes = event.load_bytes;
  if (load_handler_ && load_handler_(event, bytes))
    record_line("load " + hex_bytes(bytes), taken_by_wait);
}

void KeyFeed::deliver_command(const KeyEvent& event, bool taken_by_wait) {
  KeyEvent taken = event;
  if (!command_handler_ || !command_handler_(taken)) return;
  record_line(maker_command_words(taken), taken_by_wait);
  if (!recording_.active()) return;
  // The data lines must directly follow their "reload data" line, since parse_data adds them to
  // the last event read.
  for (const DataFile& file : taken.data) recording_.write_line(data_line(file) + "\n");
}

void KeyFeed::record(uint8_t scan_byte, bool taken_by_wait) {
  if (!recording_.active()) return;
  bool press = scan_byte < SCAN_BREAK_BIT;
  uint8_t code = press ? scan_byte : uint8_t(scan_byte - SCAN_BREAK_BIT);
  char key[8];
  const char* name = name_for_scan_code(code);
  if (!name) {
    std::snprintf(key, sizeof key, "0x%02x", code);
    name = key;
  }
  record_line(std::string(press ? "press " : "release ") + name, taken_by_wait);
}

void KeyFeed::record_load(ScriptLoad load, const std::string& save_bytes) {
  if (recording_.active()) recording_.write_line(loaded_line(load, save_bytes) + "\n");
}

// An event let in at the third poll after present 12 is written "@12/3 ...", which parse_time
// reads back as the same moment.
void KeyFeed::record_line(const std::string& what, bool taken_by_wait) {
  if (!recording_.active()) return;
  const Moment now = moment();
  std::string line = "@wait";
  if (!taken_by_wait) {
    line = "@";
    line += std::to_string(now.presents);
    line += '/';
    line += std::to_string(now.polls);
  }
  line += ' ';
  line += what;
  line += '\n';
  recording_.write_line(line);
}
