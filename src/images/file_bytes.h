// Little-endian numbers from a data file already read into memory; callers check the bounds.
#pragma once
#include <cstddef>
#include <cstdint>
#include <string>

inline uint8_t byte_at(const std::string& bytes, size_t at) { return uint8_t(bytes[at]); }

inline uint16_t u16_at(const std::string& bytes, size_t at) {
  return uint16_t(byte_at(bytes, at) | byte_at(bytes, at + 1) << 8);
}

inline uint32_t u32_at(const std::string& bytes, size_t at) {
  return uint32_t(u16_at(bytes, at)) | uint32_t(u16_at(bytes, at + 2)) << 16;
}
