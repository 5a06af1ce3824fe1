#include "host/picture/frame_hash.h"

#include <xxhash.h>
#if defined(__x86_64__) || defined(__i386__)
#include <xxh_x86dispatch.h>
#endif

#include <new>

#include "platform/checksums.h"
#include "platform/platform.h"

namespace {

// On x86 the library picks the widest vector unit the processor has (AVX2: a fifth of the time
// of the SSE2 code it is built for); the hash is the same either way.
#if defined(__x86_64__) || defined(__i386__)
#define XXH3_UPDATE XXH3_64bits_update_dispatch
#else
#define XXH3_UPDATE XXH3_64bits_update
#endif

// One state serves every frame; reset makes each hash start afresh.
class Xxh3State {
 public:
  Xxh3State() : state_(XXH3_createState()) {
    if (!state_) throw std::bad_alloc();
  }
  ~Xxh3State() { XXH3_freeState(state_); }
  Xxh3State(const Xxh3State&) = delete;
  Xxh3State& operator=(const Xxh3State&) = delete;

  uint64_t hash(const uint8_t* frame, const uint8_t* dac) {
    XXH3_64bits_reset(state_);
    XXH3_UPDATE(state_, frame, DISPLAY_BYTES);
    XXH3_UPDATE(state_, dac, DAC_BYTES);
    return XXH3_64bits_digest(state_);
  }

 private:
  XXH3_state_t* state_;
};

}  // namespace

bool frame_hash_named(const std::string& name, FrameHash& hash) {
  if (name == "xxh3") {
    hash = FrameHash::XXH3;
  } else if (name == "fnv1a") {
    hash = FrameHash::FNV1A;
  } else {
    return false;
  }
  return true;
}

uint64_t frame_hash(FrameHash hash, const uint8_t* frame, const uint8_t* dac) {
  if (hash == FrameHash::FNV1A) {
    return fnv1a_64(fnv1a_64(FNV1A_64_START, frame, DISPLAY_BYTES), dac, DAC_BYTES);
  }
  static Xxh3State xxh3;
  return xxh3.hash(frame, dac);
}
