// One libFuzzer target, built once per reader with RPG_FUZZ_TARGET naming it.
#include <cstdlib>

#include "harness.h"
#include "rpgkit_harness.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static const FeedFunction engine = engine_feed(RPG_FUZZ_TARGET);
  static const RpgkitFeed* tool = rpgkit_feed(RPG_FUZZ_TARGET);
  if (engine) {
    engine(data, size);
  } else if (tool) {
    feed_rpgkit(*tool, data, size);
  } else {
    std::abort();
  }
  return 0;
}
