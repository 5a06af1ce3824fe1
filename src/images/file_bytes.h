// Little-endian numbers in the bytes of a data file, as std::string or std::vector<uint8_t>: read
// by the game's loaders, written by the tool and the tests. Readers check the bounds first.
#pragma once
#include <cstddef>
#include <cstdint>

template <typename Bytes>
uint8_t byte_at(const Bytes& bytes, size_t at) {
  return uint8_t(bytes[at]);
}

template <typename Bytes>
uint16_t u16_at(const Bytes& bytes, size_t at) {
  return uint16_t(byte_at(bytes, at) | byte_at(bytes, at + 1) << 8);
}

template <typename Bytes>
uint32_t u32_at(const Bytes& bytes, size_t at) {
  return uint32_t(u16_at(bytes, at)) | uint32_t(u16_at(bytes, at + 2)) << 16;
}

template <typename Bytes>
void append_u16(Bytes& out, uint16_t value) {
  using Byte = typename Bytes::value_type;
  out.push_back(Byte(value & 0xFF));
  out.push_back(Byte(value >> 8));
}

template <typename Bytes>
void append_u32(Bytes& out, uint32_t value) {
  append_u16(out, uint16_t(value));
  append_u16(out, uint16_t(value >> 16));
}
