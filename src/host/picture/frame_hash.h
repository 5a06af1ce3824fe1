// The hash of one presented frame: the 64000 display bytes followed by the 768 colour register
// bytes, as 64 bits.
#pragma once
#include <cstdint>
#include <string>

enum class FrameHash {
  NONE,
  XXH3,   // XXH3 64-bit, seed 0: the default, cheap beside the game itself
  FNV1A,  // 64-bit FNV-1a, byte by byte: the values of earlier versions, for stored hashes
};

// "xxh3" or "fnv1a"; false for any other name.
bool frame_hash_named(const std::string& name, FrameHash& hash);
uint64_t frame_hash(FrameHash hash, const uint8_t* frame, const uint8_t* dac);
