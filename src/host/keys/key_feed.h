// The shared delivery of key events: counts presents and polls, lets scripted events in at
// the moments the headless key-script contract gives, records what it lets in, and hands each
// scan byte to the installed key handler. Every device uses it.
#pragma once
#include <bitset>
#include <cstdint>
#include <deque>
#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "host/keys/key_script.h"
#include "host/keys/recording.h"
#include "platform/platform.h"

class KeyFeed {
 public:
  // A fresh run (counts, clock, present limit, quit request and repeats cleared): key events
  // from a script, or live keys from the machine. Until one is started the feed runs an empty
  // script, so a wait for a key ends the run instead of hanging.
  void start_script(const std::vector<KeyEvent>& events);
  void start_live();
  // Endless input after the script's own events (--monkey): asked for one event whenever the
  // script has none left, so waits and loop passes never find it ended.
  void set_event_source(std::function<KeyEvent()> source) { source_ = std::move(source); }
  // Once started, it records every event let in from there on.
  Recording& recording() { return recording_; }
  // --max-presents: the run ends once this many presents have been made (-1: no limit).
  void set_max_presents(long limit) { max_presents_ = limit; }
  // Live runs: a wait for any key that has lasted this long on the device's clock takes a tap
  // of AUTO_PAGE_KEY, which the game reads only as "any key", recorded like a key of the
  // player's (0: never). Never at a caption, which waits for Enter held.
  void set_auto_page(int ms) { auto_page_ms_ = ms; }
  int auto_page_ms() const { return auto_page_ms_; }
  static constexpr uint8_t AUTO_PAGE_KEY = 0x44;  // F10
  // The text tap's caption (the host's listener tells the feed): no page turns by itself until
  // the Enter the caption waits for has come.
  void caption_shown() { caption_showing_ = true; }

  // True when key events come from a script (--input or --replay) instead of the machine.
  bool scripted() const { return scripted_; }
  // A live key byte from the machine (ignored while scripted). Let in at the end of the poll
  // that collected it, or taken by the blocking wait, and recorded there.
  void live_key(uint8_t scan_byte);
  // The player asked for a save into a slot (a host key, the picker), or for a load of a save's
  // bytes: let in and recorded like a live key byte.
  void live_save(int slot = QUICK_SLOT);
  void live_load(const std::string& save_bytes);
  // Takes each load event as it is delivered: fills bytes from the event's slot unless the event
  // carries them, and has the load made; false when there is nothing to load. A load handed on
  // is recorded with its bytes, so a replay loads the same whatever the save folder holds.
  using LoadHandler = std::function<bool(const KeyEvent& event, std::string& bytes)>;
  void set_load_handler(LoadHandler handler) { load_handler_ = std::move(handler); }
  // A maker's command (a reload, a go-to, a flag): let in like a live key, handed to the command
  // handler, which fills a reload's data set and has the command done; recorded with its data
  // set when the handler took it.
  void live_command(const KeyEvent& event);
  using CommandHandler = std::function<bool(KeyEvent& event)>;
  void set_command_handler(CommandHandler handler) { command_handler_ = std::move(handler); }
  // The slot of the save asked for last, which the game's next save goes into.
  int save_slot() const { return save_slot_; }
  // Writes where the game looked for a save and what it found, so a replay loads the same.
  void record_load(ScriptLoad load, const std::string& save_bytes);
  // Called by the platform layer: after each present, at each poll, at each blocking wait.
  void after_present();
  void at_poll();
  // A blocking wait whose condition is still false: delivers the next scripted event at once
  // (ends the run when none is left). Returns false when not scripted.
  bool jump_to_next_event();
  // The same for live keys: lets in one waiting live event; false when none has come yet.
  // waited_ms: how long the wait has lasted, for the automatic page turn.
  bool take_live_key(int64_t waited_ms);
  void at_loop_pass(LoopWaits waits);
  // A loop pass whose next event is @wait ends the run when the loop says no wait can come
  // (for FROM_HELD_KEYS: no key is held), or after this many presents without a wait (keys
  // held, but none leads to one): ten minutes of game time at 70 presents a second.
  static constexpr long MAX_PRESENTS_BEFORE_A_WAIT = 42000;
  // A delay moves the virtual clock by its length.
  void after_delay(unsigned ms);
  // Where the run stands: presents made, and polls since the last one. A recording writes the
  // moment of each event it lets in as "@presents/polls".
  struct Moment {
    long presents;
    long polls;
  };
  Moment moment() const { return {presents_, polls_}; }
  // The feed's own clock: 1/70 s per present plus the length of every delay.
  int64_t virtual_ms() const { return virtual_time_ / VIRTUAL_UNITS_PER_MS; }

 private:
  // Virtual time counts in 1/70000 s, so a present (1/70 s) and a millisecond are both whole.
  static constexpr int64_t VIRTUAL_UNITS_PER_PRESENT = 1000;
  static constexpr int64_t VIRTUAL_UNITS_PER_MS = 70;

  void reset();
  bool has_next_event();
  bool next_is_due();
  void deliver_next(bool taken_by_wait);
  void let_due_events_in();
  void let_repeats_in();
  void apply_settings();
  void deliver(uint8_t scan_byte, bool taken_by_wait);
  void deliver_save(int slot, bool taken_by_wait);
  void deliver_load(const KeyEvent& event, bool taken_by_wait);
  void deliver_live(bool taken_by_wait);
  void deliver_command(const KeyEvent& event, bool taken_by_wait);
  void record(uint8_t scan_byte, bool taken_by_wait);
  void record_line(const std::string& what, bool taken_by_wait);
  void end_if_no_wait_can_come(LoopWaits waits);

  std::vector<KeyEvent> events_;
  std::function<KeyEvent()> source_;
  size_t next_ = 0;
  bool scripted_ = true;
  long presents_ = 0;
  long polls_ = 0;
  long max_presents_ = -1;
  long previous_delivery_present_ = 0;
  int64_t virtual_time_ = 0;
  bool last_event_pressed_esc_ = false;
  bool loop_pass_after_esc_ = false;
  // Typematic repeats of the most recent scripted press.
  bool repeats_on_ = true;
  int repeat_code_ = -1;
  int64_t next_repeat_time_ = 0;
  // The keys the feed has pressed and not yet released.
  std::bitset<SCAN_BREAK_BIT> held_;
  // Live key bytes, saves and loads wait here until the poll or the wait that lets them in.
  std::deque<KeyEvent> live_events_;
  LoadHandler load_handler_;
  CommandHandler command_handler_;
  int save_slot_ = QUICK_SLOT;
  // A caption is waiting for Enter: from the text tap's caption to the next Enter let in.
  bool caption_showing_ = false;
  int auto_page_ms_ = 0;
  bool auto_page_release_due_ = false;
  Recording recording_;
};
KeyFeed& key_feed();
// The feed's clock, to hand a device that keeps virtual time.
inline int64_t virtual_clock_ms() { return key_feed().virtual_ms(); }
