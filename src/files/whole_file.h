// The one way to write a whole file: into a temporary file in the same folder, then renamed
// over the target, so the target is either the old file or the whole new one, never a part.
#pragma once
#include <cstddef>
#include <string>

// How much a write must survive. The user's work (tool outputs, saves, settings) is synced to
// the disk before the rename, so a power cut leaves the old or the new file; frames and
// screenshots skip the sync, so a run of a million frames pays no disk sync per frame.
enum class Durability { SYNCED, UNSYNCED };

// False with error set ("PATH: why") when the file could not be written whole; the target is
// then as it was and the temporary file is gone. A file that is replaced keeps its permissions
// (and its owner where the system allows); one with other hard links is written in place once
// the whole new file has been written beside it, so the links stay one file. The temporary
// files of writers of ours that were killed are removed from the folder first.
bool write_whole_file(const std::string& path, const void* data, size_t size, Durability durability,
                      std::string& error);
inline bool write_whole_file(const std::string& path, const std::string& bytes,
                             Durability durability, std::string& error) {
  return write_whole_file(path, bytes.data(), bytes.size(), durability, error);
}
