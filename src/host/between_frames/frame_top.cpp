#include "host/between_frames/frame_top.h"

#include <vector>

#include "platform/platform.h"

namespace {

std::vector<std::function<void()>>& queued() {
  static std::vector<std::function<void()>> work;
  return work;
}

}  // namespace

void at_next_frame_top(std::function<void()> work) { queued().push_back(std::move(work)); }

void do_frame_top_work() {
  // Work asked for while this runs waits for the next frame top.
  std::vector<std::function<void()>> now;
  now.swap(queued());
  for (auto& work : now) {
    if (quit_requested()) break;
    work();
  }
}

void drop_frame_top_work() { queued().clear(); }
