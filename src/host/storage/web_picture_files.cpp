/*
 * Refuses each PNG write with an error that starts with the path.
 */
#include "host/storage/picture_files.h"

bool build_writes_png() { return false; }

bool write_frame_png(const std::string& path, const uint8_t*, const uint8_t*, std::string& error) {
  error = path + ": this build of the program writes no PNG files";
  return false;
}
