// The dialogue backlog: the last rows and captions the text tap handed out, with their speakers,
// and the screen that shows them over the picture, scrolling.
#pragma once
#include <cstddef>
#include <deque>
#include <string>

#include "host/overlays/overlay.h"
#include "story/text_tap.h"

struct BacklogEntry {
  std::string text;     // UTF-8, as the game shows it
  std::string speaker;  // empty before a section's first speaker line, and for a caption
  bool caption;
};

class Backlog : public TextListener {
 public:
  static constexpr size_t CAPACITY = 300;
  void row_typed(const TappedRow& row) override;
  void caption_shown(const std::string& text) override;
  // Oldest first.
  const std::deque<BacklogEntry>& entries() const { return entries_; }

 private:
  void add(BacklogEntry entry);
  std::deque<BacklogEntry> entries_;
};

// The backlog over the picture: the newest rows at the bottom; Up and Down scroll a row, Page Up
// and Page Down a screen; Esc, Enter or the backlog key itself close it.
class BacklogView : public Overlay {
 public:
  BacklogView(const Backlog& backlog, std::string close_key_name);
  bool handle(const OverlayKey& key) override;
  void draw(uint8_t* picture, const uint8_t* dac) const override;

 private:
  struct Line {
    std::string text;
    bool caption;
    bool speaker;  // the name line before a speaker's rows
  };
  std::vector<Line> lines_;
  std::string close_key_name_;
  int scrolled_ = 0;  // lines up from the newest
};
