// The window's voice: what the text tap hands out, spoken through the desktop's speech service
// (speech-dispatcher, the one Linux screen readers use), each part in a voice of its language.
// The service is spoken to from a thread of its own, so a slow or missing service never holds
// up a frame; without one the voice is silent, and says so once on stderr.
#pragma once
#include <condition_variable>
#include <deque>
#include <memory>
#include <mutex>
#include <string>
#include <thread>

#include "story/text_tap.h"

class SpokenText : public TextListener {
 public:
  SpokenText();
  ~SpokenText() override;
  SpokenText(const SpokenText&) = delete;
  SpokenText& operator=(const SpokenText&) = delete;

  // Listens to the text tap while on; turning it off cuts what is being said.
  void set_on(bool on);
  bool on() const { return on_; }
  // What is being said and what waits to be said is dropped: the player turned the page.
  void cut();

  void row_typed(const TappedRow& row) override;
  void caption_shown(const std::string& text) override;
  void menu_shown(const TappedMenu& menu) override;
  void menu_closed(int16_t chosen) override;

 private:
  struct Said {
    bool cut;  // drop what is being said first
    std::string text;
  };
  void say(const std::string& text, bool cut_first);
  void speak_all();

  bool on_ = false;
  bool menu_spoken_ = false;  // the title menu's items were said since it came
  std::mutex mutex_;
  std::condition_variable wake_;
  std::deque<Said> queue_;
  bool stopping_ = false;
  std::thread speaker_;
};
