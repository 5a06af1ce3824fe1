/*
 * Computes two checksums byte by byte without tables.
 */
#include "platform/checksums.h"

namespace {

constexpr uint64_t FNV1A_64_PRIME = 0x100000001b3ull;
constexpr uint32_t CRC32_POLYNOMIAL = 0xEDB88320u;

}  // namespace

uint64_t fnv1a_64(uint64_t hash, const void* bytes, size_t count) {
  const uint8_t* p = static_cast<const uint8_t*>(bytes);
  for (size_t i = 0; i < count; ++i) hash = (hash ^ p[i]) * FNV1A_64_PRIME;
  return hash;
}

uint32_t crc32_of(const void* bytes, size_t count) {
  const uint8_t* p = static_cast<const uint8_t*>(bytes);
  uint32_t crc = 0xFFFFFFFFu;
  for (size_t i = 0; i < count; ++i) {
    crc ^= p[i];
    // 0u - (crc & 1u) is all ones when the low bit is set, else zero, so the polynomial is applied
    // without a branch.
    for (int bit = 0; bit < 8; ++bit) crc = (crc >> 1) ^ (CRC32_POLYNOMIAL & (0u - (crc & 1u)));
  }
  return ~crc;
}
