// The browser's device: the picture on the page's 320 x 200 canvas, the page's input (keyboard
// keys by KeyboardEvent code through the key bindings, touch buttons, gamepads in the standard
// layout, the save and load buttons) through the host's held keys and pad table, the page's
// settings panel and its slot list at the title's load, the clock of the page, and waits that
// hand the browser its turn. The page side is Module.page, in page.js.
#include "host/web/web_device.h"

#include <emscripten.h>
#include <sys/stat.h>

#include <cstring>
#include <utility>
#include <vector>

#include "host/controls/held_keys.h"
#include "host/controls/host_key_name.h"
#include "host/controls/key_bindings.h"
#include "host/controls/pad_input.h"
#include "host/keys/key_feed.h"
#include "host/overlays/settings_rows.h"
#include "host/overlays/settings_screen.h"
#include "host/picture/display_picture.h"
#include "host/picture/present_pacer.h"
#include "host/picture/text_pacing.h"
#include "host/picture/window_layout.h"
#include "host/storage/save_store.h"
#include "host/web/dom_keymap.h"
#include "platform/platform.h"
#include "platform/report.h"
#include "story/text_tap.h"

namespace {

static_assert(DISPLAY_WIDTH % 8 == 0 && DAC_BYTES % 8 == 0,
              "rows and the palette compare in words");

// Emscripten starts a program with a umask of 0777, under which a whole-file write (a save)
// leaves a file no one may read; this build starts with the usual one.
constexpr mode_t USUAL_UMASK = 022;
const mode_t startup_umask = ::umask(USUAL_UMASK);

constexpr int COLOURS = 256;
constexpr int LONGEST_KEY_CODE = 32;
constexpr int64_t NS_PER_MS = 1000000;
// A sleep that only the page's next event ends: the page has no clock of its own to look at.
constexpr int UNTIL_AN_EVENT = -1;

// What the page queues (page.js has the same numbers): a keyboard key by its code (values:
// pressed, the machine's repeat), a touch button by its code (pressed, its number), a pad's
// button (pad, index in the standard layout, down) or stick axis (pad, axis, value), a pad gone
// (pad), the save button (its slot), a setting ("name=value"), the load button (its slot), a key
// for a setting ("name=CODE").
enum PageEvent {
  KEY,
  TOUCH,
  PAD_BUTTON,
  PAD_AXIS,
  PAD_GONE,
  SAVE_BUTTON,
  SETTING,
  LOAD_BUTTON,
  SETTING_KEY
};

// Sources of held keys: keyboard keys by set-1 code (extended ones 0x80 up), touch buttons, then
// the pads' controls.
constexpr KeySource KEYBOARD_SOURCES = 0;
constexpr KeySource TOUCH_SOURCES = 0x100;
constexpr KeySource PAD_SOURCES = 0x200;
constexpr uint8_t EXTENDED_SOURCE = 0x80;

// The Gamepad API's standard layout by button index; others are not read.
constexpr std::pair<int, PadButton> STANDARD_BUTTONS[] = {
    {0, PadButton::A},     {1, PadButton::B},      {2, PadButton::X},   {3, PadButton::Y},
    {8, PadButton::BACK},  {9, PadButton::START},  {12, PadButton::UP}, {13, PadButton::DOWN},
    {14, PadButton::LEFT}, {15, PadButton::RIGHT},
};

// clang-format off
EM_JS(int, page_present, (), { return typeof Module.page === 'object' ? 1 : 0; });
// Rows first .. first + rows - 1 of the picture, the only ones that changed: the canvas reads
// them where they are.
EM_JS(void, page_show_rows, (const uint32_t* pixels, int first, int rows), {
  Module.page.show(HEAPU8.buffer, pixels, first, rows);
});
EM_JS(void, page_count_present, (int presents), {
  Module.page.presents = presents;
  Module.page.waiting = false;
});
// Fullscreen 1 asks for it, 0 not, -1 leaves it as the page has it.
EM_JS(void, page_set_layout, (int scale, int aspect, int fullscreen, const char* scaling), {
  Module.page.setLayout(scale, aspect !== 0, fullscreen, UTF8ToString(scaling));
});
// Whether the title menu is shown (the page's Load starts from a save there, and loads at the
// next frame during play).
EM_JS(void, page_set_at_title, (int at_title), { Module.page.atTitle = at_title !== 0; });
// A row of the settings the page shows: kind 0 choices, 1 a key; the choices one a line.
EM_JS(void, page_setting_row, (const char* name, const char* label, int kind, const char* choices,
                               const char* value), {
  Module.page.settingRow(UTF8ToString(name), UTF8ToString(label), kind,
                         UTF8ToString(choices).split('\n').filter(Boolean), UTF8ToString(value));
});
// A setting the page asked for, as it now stands, with what refused it ("" when taken).
EM_JS(void, page_setting_taken, (const char* name, const char* value, const char* error), {
  Module.page.settingTaken(UTF8ToString(name), UTF8ToString(value), UTF8ToString(error));
});
// The title's load among two or more saves: the page's slot list chooses, -1 for no save.
EM_ASYNC_JS(int, page_choose_slot, (), { return await Module.page.chooseSlot(); });
// The next of the page's input events, -1 when there is none: its kind (PageEvent), a key's
// code in code, and up to three numbers in values.
EM_JS(int, page_take_event, (char* code, int size, int* values), {
  const event = Module.page.events.shift();
  if (!event) return -1;
  stringToUTF8(event.code || "", code, size);
  for (let i = 0; i < 3; ++i) HEAP32[(values >> 2) + i] = (event.values || [])[i] || 0;
  return event.kind;
});
EM_JS(void, page_show_note, (const char* text), { Module.page.note(UTF8ToString(text)); });
// The backlog is the page's own list: each row and caption the text tap hands out.
EM_JS(void, page_backlog_row, (const char* text, const char* speaker, int caption), {
  Module.page.backlogRow(UTF8ToString(text), UTF8ToString(speaker), caption !== 0);
});
EM_JS(void, page_toggle_backlog, (), { Module.page.toggleBacklog(); });
// Where this game's save lives ("" when saves go nowhere), for the page's save buttons.
EM_JS(void, page_set_save_path, (const char* path), { Module.page.savePath = UTF8ToString(path); });
// Sleeps until a key comes or ms pass (UNTIL_AN_EVENT: until a key), so a blocked game costs
// the browser nothing.
EM_ASYNC_JS(void, page_wait_for_key, (int ms), {
  Module.page.waiting = true;
  await Module.page.waitForKey(ms);
});
// The same sleep at the title menu, which is not one of the game's waits for a key.
EM_ASYNC_JS(void, page_sleep_until_key, (), { await Module.page.waitForKey(-1); });
// clang-format on

// The present interval of --speed N: N times 70 a second, 0 for unpaced.
int64_t interval_at_speed(int speed) { return speed > 0 ? PresentPacer::INTERVAL_NS / speed : 0; }

class WebDevice : public Device {
 public:
  explicit WebDevice(const WindowOptions& options)
      : held_keys_([](uint8_t code, bool extended, bool pressed) {
          uint8_t bytes[2];
          int count = set1_bytes(Set1Key{code, extended}, pressed, bytes);
          for (int i = 0; i < count; ++i) key_feed().live_key(bytes[i]);
        }),
        pad_input_(held_keys_, PAD_SOURCES,
                   [](PadAction action) {
                     if (action.kind == PadAction::SAVE) ask_for_save();
                     if (action.kind == PadAction::BACKLOG) page_toggle_backlog();
                   }),
        speed_(options.speed),
        pacer_(options.text_speed, interval_at_speed(options.speed)) {
    held_keys_.set_repeat(options.repeat_delay_ms, options.repeat_interval_ms);
    pad_input_.set_mapping(options.pad);
    bind(options);
    add_text_listener(&backlog_);
    set_title_slot_chooser([](const std::vector<SlotEntry>&) { return page_choose_slot(); });
  }
  ~WebDevice() override {
    set_title_slot_chooser(nullptr);
    remove_text_listener(&backlog_);
  }

  void set_mode(int) override {}
  void present(const uint8_t* frame, const uint8_t* dac) override {
    // The title menu with nothing held shows the same picture until a key comes, so its present
    // sleeps until one does; a replay's keys come from its script, so a replay never sleeps.
    bool title_present = title_pass_;
    title_pass_ = false;
    // The picture goes out as soon as it is made, with its number (so the page never shows one
    // with the other's); then the present sleeps until its moment, while the browser paints and
    // takes input, which it does only while the game sleeps: every present sleeps, a late one too.
    bool changed = show(frame, dac);
    bool until_a_key =
        title_present && !key_feed().scripted() && !held_keys_.any_down() && !changed;
    page_count_present(int(++presents_));
    if (until_a_key) {
      page_sleep_until_key();
      pacer_.restart();
    } else {
      int64_t wait_ns = pacer_.wait_before_present(int64_t(emscripten_get_now() * NS_PER_MS));
      emscripten_sleep(unsigned(wait_ns / NS_PER_MS));
    }
  }
  void refresh(const uint8_t* frame, const uint8_t* dac) override { show(frame, dac); }
  void poll() override {
    char code[LONGEST_KEY_CODE];
    int values[3];
    int kind;
    while ((kind = page_take_event(code, sizeof code, values)) >= 0) handle(kind, code, values);
    held_keys_.tick(now_ms());
  }
  // Only a page turning by itself and a held control's repeats need the clock during a wait;
  // without them the wait sleeps until the page's next event.
  void wait_for_event(int timeout_ms) override {
    bool timed = key_feed().auto_page_ms() > 0 || held_keys_.any_down();
    page_wait_for_key(timed ? timeout_ms : UNTIL_AN_EVENT);
  }
  int64_t now_ms() override { return int64_t(emscripten_get_now() - start_ms_); }
  // A pause still hands the browser its turn, however fast the speed.
  void delay(unsigned ms) override {
    emscripten_sleep(PresentPacer::delay_at_speed(pacer_.pause_ms(ms), speed_));
  }
  // Beside the picture rather than over it; the page also keeps a written save for good.
  void show_note(const std::string& text) override { page_show_note(text.c_str()); }
  // Each pass of the title menu presents once; what comes after the menu (the opening) makes
  // presents of its own with no pass before them. The page hears when the title is left.
  void loop_pass(LoopWaits waits) override {
    title_pass_ = waits == LoopWaits::NONE;
    if (title_pass_ != at_title_) page_set_at_title(title_pass_);
    at_title_ = title_pass_;
  }
  // The page's settings panel shows the rows marked for it, as the option table has them now.
  void offer_settings(SettingsAccess* settings) override {
    settings_ = settings;
    for (const SettingRow& row : setting_rows()) {
      if (!row.page) continue;
      std::string choices;
      for (const std::string& choice : row.choices) choices += choice + "\n";
      page_setting_row(row.name.c_str(), row.label.c_str(), row.kind == SettingRow::Kind::KEY,
                       choices.c_str(), settings_->value(row.name).c_str());
    }
  }

 private:
  void handle(int kind, const char* code, const int* values) {
    int64_t now = now_ms();
    switch (kind) {
      case KEY:
      case TOUCH: {
        bool pressed = values[0] != 0;
        if (kind == KEY && backlog_key(code, pressed)) return;
        // A keyboard key gives what the bindings say; a touch button its own key.
        Set1Key own = set1_key_for_code(code);
        Set1Key key = kind == KEY ? bound_key(code) : own;
        if (key.code == 0) return;
        KeySource source = kind == KEY
                               ? KEYBOARD_SOURCES + own.code + (own.extended ? EXTENDED_SOURCE : 0)
                               : TOUCH_SOURCES + KeySource(values[1]);
        if (!pressed) {
          held_keys_.release(source, key.code);
        } else if (kind == KEY && values[1] != 0) {
          held_keys_.machine_repeat(source, key.code);
        } else {
          // The keyboard repeats by itself; a touch button repeats here.
          held_keys_.press(source, key.code, key.extended, kind == KEY, now);
        }
        return;
      }
      case PAD_BUTTON:
        for (const auto& [index, button] : STANDARD_BUTTONS) {
          if (index == values[1]) pad_input_.button(values[0], button, values[2] != 0, now);
        }
        return;
      case PAD_AXIS:
        pad_input_.axis(values[0], values[1] == 0 ? PadAxis::LEFT_X : PadAxis::LEFT_Y, values[2],
                        now);
        return;
      case PAD_GONE: pad_input_.unplug(values[0]); return;
      case SAVE_BUTTON: ask_for_save(slot_of(values[0])); return;
      // At the next frame top, as the window's load keys do.
      case LOAD_BUTTON: ask_for_load(slot_of(values[0])); return;
      case SETTING: take_setting(code, false); return;
      case SETTING_KEY: take_setting(code, true); return;
      default: return;
    }
  }

  static int slot_of(int value) { return value >= 0 && value < SAVE_SLOTS ? value : QUICK_SLOT; }

  // "name=value" from the page's settings panel (or "name=CODE" for a key's row), through the
  // option table into the settings file, which the page keeps; the device takes it up at once.
  void take_setting(const std::string& line, bool names_a_key) {
    size_t equals = line.find('=');
    if (!settings_ || equals == std::string::npos) return;
    std::string name = line.substr(0, equals), value = line.substr(equals + 1), error;
    if (names_a_key) {
      std::string code = value;
      value = std::string(window_key_name_for_code(code));
      if (value.empty()) error = name + ": the key " + code + " cannot be named in the settings";
    }
    if (error.empty() && settings_->set(name, value, error)) {
      settings_->save({name}, error);
      take_up(settings_->window());
    }
    if (!error.empty()) report_warning(error);
    page_setting_taken(name.c_str(), settings_->value(name).c_str(), error.c_str());
  }

  void take_up(const WindowOptions& now) {
    pacer_ = TextPacing(now.text_speed, interval_at_speed(speed_));
    if (!key_feed().scripted()) key_feed().set_auto_page(now.auto_page_ms);
    pad_input_.set_mapping(now.pad);
    bind(now);
    page_set_layout(now.scale, now.aspect, -1, scaling_name(now.scaling));
  }

  // What each of the page's keys gives the game under the bindings; no key stays held under
  // the old ones.
  void bind(const WindowOptions& options) {
    held_keys_.release_sources(KEYBOARD_SOURCES, TOUCH_SOURCES - 1);
    const std::vector<std::string_view>& codes = page_key_codes();
    std::vector<Set1Key> own;
    for (std::string_view code : codes) own.push_back(set1_key_for_code(code));
    bound_ = bound_keys(options.keys, own, [&codes](const std::string& name) {
      std::string_view code = code_for_window_key_name(name);
      for (size_t i = 0; i < codes.size(); ++i) {
        if (!code.empty() && codes[i] == code) return int(i);
      }
      return -1;
    });
    HostKeyName backlog = split_host_key_name(options.backlog_key);
    // The page's events carry no modifier keys: a key that needs Alt is no key here.
    backlog_code_ = backlog.alt ? "" : std::string(code_for_window_key_name(backlog.key));
  }

  Set1Key bound_key(const char* code) const {
    const std::vector<std::string_view>& codes = page_key_codes();
    for (size_t i = 0; i < codes.size(); ++i) {
      if (codes[i] == code) return bound_[i];
    }
    return Set1Key{};
  }

  // The backlog key shows the page's backlog and hides it; it, its repeats and its release never
  // reach the game.
  bool backlog_key(const char* code, bool pressed) {
    if (backlog_code_.empty() || backlog_code_ != code) return false;
    if (pressed && !backlog_key_down_) page_toggle_backlog();
    backlog_key_down_ = pressed;
    return true;
  }

  // Eight bytes at a time (count is a multiple of eight): the small C library's memcmp compares
  // one byte at a time, and every present compares the palette and the picture's rows.
  static bool same_bytes(const uint8_t* a, const uint8_t* b, size_t count) {
    for (size_t i = 0; i < count; i += sizeof(uint64_t)) {
      uint64_t x, y;
      std::memcpy(&x, a + i, sizeof x);
      std::memcpy(&y, b + i, sizeof y);
      if (x != y) return false;
    }
    return true;
  }
  static bool same_row(const uint8_t* a, const uint8_t* b, int row) {
    return same_bytes(a + row * DISPLAY_WIDTH, b + row * DISPLAY_WIDTH, DISPLAY_WIDTH);
  }

  // Only the rows from the first changed one to the last go to the canvas; nothing when none
  // changed. A new palette changes them all.
  // False when the picture and the palette are the ones shown already: nothing is put.
  bool show(const uint8_t* frame, const uint8_t* dac) {
    bool dac_changed = !same_bytes(dac, shown_dac_, DAC_BYTES);
    int first = 0, last = DISPLAY_HEIGHT - 1;
    if (shown_ && !dac_changed) {
      while (first <= last && same_row(frame, shown_frame_, first)) ++first;
      if (first > last) return false;
      while (same_row(frame, shown_frame_, last)) --last;
    }
    if (dac_changed || !shown_) {
      std::memcpy(shown_dac_, dac, DAC_BYTES);
      // The canvas takes bytes red, green, blue, alpha; wasm is little-endian.
      for (int i = 0; i < COLOURS; ++i) {
        const uint8_t* rgb = dac + 3 * i;
        colours_[i] = 0xFF000000u | uint32_t(eight_bit(rgb[2])) << 16 |
                      uint32_t(eight_bit(rgb[1])) << 8 | eight_bit(rgb[0]);
      }
    }
    size_t from = size_t(first) * DISPLAY_WIDTH, to = size_t(last + 1) * DISPLAY_WIDTH;
    std::memcpy(shown_frame_ + from, frame + from, to - from);
    shown_ = true;
    for (size_t i = from; i < to; ++i) pixels_[i] = colours_[frame[i]];
    page_show_rows(pixels_, first, last - first + 1);
    return true;
  }

  HeldKeys held_keys_;
  PadInput pad_input_;
  std::vector<Set1Key> bound_;  // by page_key_codes()
  std::string backlog_code_;
  bool backlog_key_down_ = false;
  SettingsAccess* settings_ = nullptr;
  // Each row and caption of the text tap, for the page's backlog.
  struct PageBacklog : TextListener {
    void row_typed(const TappedRow& row) override {
      page_backlog_row(row.text.c_str(), row.speaker.c_str(), 0);
    }
    void caption_shown(const std::string& text) override { page_backlog_row(text.c_str(), "", 1); }
  } backlog_;
  double start_ms_ = emscripten_get_now();
  int speed_;
  TextPacing pacer_;
  long presents_ = 0;
  uint8_t shown_frame_[DISPLAY_BYTES] = {};
  uint8_t shown_dac_[DAC_BYTES] = {};
  bool shown_ = false;
  bool title_pass_ = false;
  bool at_title_ = false;  // as the page was last told
  uint32_t colours_[COLOURS] = {};
  uint32_t pixels_[DISPLAY_BYTES] = {};
};

}  // namespace

Device* create_web_device(const WindowOptions& options, std::string& error) {
  if (!page_present()) {
    error = "no page to show the game in (run with --headless)";
    return nullptr;
  }
  page_set_layout(options.scale, options.aspect, options.fullscreen, scaling_name(options.scaling));
  page_set_save_path(save_file_path().c_str());
  return new WebDevice(options);
}
