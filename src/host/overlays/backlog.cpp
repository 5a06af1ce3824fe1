/*
 * Keeps what was said in the game and shows it as a scrolling screen. Backlog collects rows and
 * captions as a text listener; BacklogView turns them into wrapped lines once, when it is made, so
 * rows added later do not appear in a view already open. Scrolling is counted in those lines, up
 * from the newest.
 */
#include "host/overlays/backlog.h"

#include <algorithm>

#include "host/overlays/overlay_drawing.h"
#include "platform/platform.h"

namespace {

constexpr int MARGIN = 8;
constexpr int LINE_HEIGHT = 17;
constexpr int TOP = 22;
// Whole lines only: on a picture 200 high, (200 - 22) / 17 gives 10.
constexpr int VISIBLE_LINES = (DISPLAY_HEIGHT - TOP) / LINE_HEIGHT;
constexpr int LINE_BYTES = (DISPLAY_WIDTH - 2 * MARGIN) / OVERLAY_GLYPH_WIDTH;
constexpr int INDENT_BYTES = 2;

}  // namespace

void Backlog::add(BacklogEntry entry) {
  entries_.push_back(std::move(entry));
  // Entries come one at a time, so dropping one is enough to stay within CAPACITY.
  if (entries_.size() > CAPACITY) entries_.pop_front();
}

void Backlog::row_typed(const TappedRow& row) { add({row.text, row.speaker, false}); }

void Backlog::caption_shown(const std::string& text) { add({text, "", true}); }

BacklogView::BacklogView(const Backlog& backlog, std::string close_key_name)
    : close_key_name_(std::move(close_key_name)) {
  // A speaker's name stands once before the rows they say, unless the row names them itself.
  std::string speaking;
  for (const BacklogEntry& entry : backlog.entries()) {
    // A caption leaves speaking as it was, so a speaker who goes on after one is not named again.
    if (!entry.caption && entry.speaker != speaking) {
      speaking = entry.speaker;
      if (!speaking.empty() && entry.text.rfind("[" + speaking, 0) != 0) {
        lines_.push_back({speaking + ":", false, true});
      }
    }
    bool first = true;
    // Every row is wrapped two bytes short, which leaves room for the indent of the rows that
    // continue an entry.
    for (const std::string& row : wrap_text(entry.text, LINE_BYTES - INDENT_BYTES)) {
      lines_.push_back({(first ? "" : "  ") + row, entry.caption, false});
      first = false;
    }
  }
}

// Returns false when the view is to close. The limit keeps the screen full: 25 lines with 10
// visible scroll up by 15 at most.
bool BacklogView::handle(const OverlayKey& key) {
  int most = std::max(0, int(lines_.size()) - VISIBLE_LINES);
  switch (key.input) {
    case OverlayInput::UP: scrolled_ = std::min(most, scrolled_ + 1); return true;
    case OverlayInput::DOWN: scrolled_ = std::max(0, scrolled_ - 1); return true;
    case OverlayInput::PAGE_UP: scrolled_ = std::min(most, scrolled_ + VISIBLE_LINES); return true;
    case OverlayInput::PAGE_DOWN: scrolled_ = std::max(0, scrolled_ - VISIBLE_LINES); return true;
    case OverlayInput::CHOOSE:
    case OverlayInput::BACK: return false;
    default: return key.name != close_key_name_;
  }
}

void BacklogView::draw(uint8_t* picture, const uint8_t* dac) const {
  OverlayColours colours = overlay_colours(dac);
  darken_picture(picture, colours);
  std::string heading = "Backlog";
  if (scrolled_ > 0) heading += "  (" + std::to_string(scrolled_) + " up)";
  draw_text(picture, MARGIN, 2, heading, colours.middle, colours.dark);
  if (lines_.empty()) {
    draw_text(picture, MARGIN, TOP, "Nothing said yet.", colours.bright, colours.dark);
    return;
  }
  int last = int(lines_.size()) - scrolled_;
  int first = std::max(0, last - VISIBLE_LINES);
  for (int i = first; i < last; ++i) {
    const Line& line = lines_[size_t(i)];
    int y = TOP + LINE_HEIGHT * (i - first);
    uint8_t colour = line.caption || line.speaker ? colours.middle : colours.bright;
    draw_text(picture, MARGIN, y, line.text, colour, colours.dark, LINE_BYTES);
  }
}
