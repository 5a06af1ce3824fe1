#include "host/overlays/posted_notes.h"

namespace {

// A note shows until the next replaces it, so only the last one posted counts.
std::string waiting;

}  // namespace

void post_note(const std::string& text) { waiting = text; }

std::string take_posted_note() {
  std::string note;
  note.swap(waiting);
  return note;
}
