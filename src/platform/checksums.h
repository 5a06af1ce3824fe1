// Checksums shared by the game's saves and the host's frame hashes.
#pragma once
#include <cstddef>
#include <cstdint>

constexpr uint64_t FNV1A_64_START = 0xcbf29ce484222325ull;

// 64-bit FNV-1a, continued from hash (FNV1A_64_START for a fresh one).
uint64_t fnv1a_64(uint64_t hash, const void* bytes, size_t count);
// CRC-32 as zip and PNG compute it (polynomial 0xEDB88320 reflected, start and end inverted).
uint32_t crc32_of(const void* bytes, size_t count);
