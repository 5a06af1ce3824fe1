// The one way to read a whole input file: only the kinds of file it may be, and never more bytes
// than its kind can hold, so a folder, a device, a FIFO nobody writes to or an endless pipe is an
// error naming the file instead of a hang or a full memory.
#pragma once
#include <cstddef>
#include <string>

// The game's data files and the tool's sources are regular files only; a key script may also
// come from a pipe, as people pipe generated scripts in.
enum class FileKinds { REGULAR, REGULAR_OR_PIPE };

// The most bytes a kind of file can hold, and its name for messages ("a .MAP file").
struct SizeLimit {
  size_t bytes;
  const char* kind;
};

// Key scripts, recordings and the tool's sources: far above any hand-written file and above
// anything a recording may grow to, so that every recording replays.
constexpr size_t SOURCE_FILE_MAX_BYTES = size_t(64) << 20;

// Reads the whole file at path; false with error set ("NAME: why", NAME being name) when it
// cannot be opened, is not of the kinds allowed, holds more than limit.bytes (checked from the
// size before reading when it has one, while reading when it is a pipe) or cannot be read.
bool read_bounded_file(const std::string& path, const std::string& name, FileKinds kinds,
                       SizeLimit limit, std::string& contents, std::string& error);
