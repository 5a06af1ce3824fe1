#include "host/voice/spoken_text.h"

#include <libspeechd.h>

#include <algorithm>
#include <cstdlib>

#include "host/voice/language_parts.h"
#include "platform/report.h"

SpokenText::SpokenText() : speaker_([this] { speak_all(); }) {}

SpokenText::~SpokenText() {
  set_on(false);
  {
    std::lock_guard<std::mutex> lock(mutex_);
    stopping_ = true;
  }
  wake_.notify_one();
  speaker_.join();
}

void SpokenText::set_on(bool on) {
  if (on == on_) return;
  if (on) {
    on_ = true;
    add_text_listener(this);
  } else {
    remove_text_listener(this);
    cut();
    on_ = false;
  }
}

// A voice that is off reaches for no service: a player who never turned it on never starts one.
void SpokenText::cut() {
  if (on_) say("", true);
}

// A new page cuts what is left of the last one, as its key would.
void SpokenText::row_typed(const TappedRow& row) { say(row.text, row.row == 0); }

void SpokenText::caption_shown(const std::string& text) { say(text, true); }

// The selected item first, so a player who knows the menu hears at once where it stands; the
// rest follow the first time.
void SpokenText::menu_shown(const TappedMenu& menu) {
  say(menu.items[size_t(menu.selected)], true);
  if (menu_spoken_) return;
  menu_spoken_ = true;
  for (size_t i = 0; i < menu.items.size(); ++i) {
    if (int16_t(i) != menu.selected) say(menu.items[i], false);
  }
}

void SpokenText::menu_closed(int16_t) { menu_spoken_ = false; }

void SpokenText::say(const std::string& text, bool cut_first) {
  {
    std::lock_guard<std::mutex> lock(mutex_);
    if (cut_first) queue_.clear();
    queue_.push_back({cut_first, text});
  }
  wake_.notify_one();
}

void SpokenText::speak_all() {
  SPDConnection* connection = nullptr;
  bool tried = false;
  std::unique_lock<std::mutex> lock(mutex_);
  for (;;) {
    wake_.wait(lock, [this] { return stopping_ || !queue_.empty(); });
    if (stopping_) break;
    Said said = queue_.front();
    queue_.pop_front();
    lock.unlock();
    if (!tried) {
      tried = true;
      char* error = nullptr;
      // The address comes from SPEECHD_ADDRESS, else the user's own service, started if need be.
      connection = spd_open2("rpg", "voice", nullptr, SPD_MODE_SINGLE, nullptr, 1, &error);
      if (!connection) {
        // Its first sentence names the fault; the rest explains a failed start at length.
        std::string why = error ? error : "it does not answer";
        if (why.rfind("Error: ", 0) == 0) why.erase(0, 7);
        why = why.substr(0, std::min(why.find(". "), why.find('\n')));
        report_warning("no speech service (" + why + "): the voice is silent");
      }
      std::free(error);
    }
    if (connection) {
      if (said.cut) spd_cancel(connection);
      for (const LanguagePart& part : language_parts(said.text)) {
        spd_set_language(connection, part.language);
        // Messages wait their turn; the service lets a text message drop the ones before it.
        spd_say(connection, SPD_MESSAGE, part.text.c_str());
      }
    }
    lock.lock();
  }
  lock.unlock();
  if (connection) {
    spd_cancel(connection);
    spd_close(connection);
  }
}
