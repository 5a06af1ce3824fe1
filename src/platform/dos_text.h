// DOS text files as the C library reads them in text mode: carriage returns are dropped
// wherever they stand and a byte 0x1A ends the file. Used by actor files and talk scripts.
#pragma once
#include <memory>
#include <string>

#include "platform/bounded_read.h"

// The game's own scripts are a few kilobytes; this holds a hundred thousand lines more, while a
// talk that runs itself the thousand times allowed reads at most 2 GB instead of without end.
constexpr SizeLimit DOS_TEXT_LIMIT = {size_t(2) << 20, "a talk script or actor file"};

class DosTextFile {
 public:
  // Loads the file from the data folder; false with the load error set when it cannot be read.
  bool open(const char* name);
  // Used by tests and tools: the raw bytes of a file, translated as above.
  void open_bytes(const std::string& bytes);
  // Reads from the start of a text already translated, shared with other readers.
  void open_text(std::shared_ptr<const std::string> text);
  std::shared_ptr<const std::string> text() const { return text_; }

  // fgets: reads up to size - 1 bytes, through the line feed if it comes first, and a
  // terminating zero. False at the end of the file (nothing read).
  bool read_line(char* buffer, int size);
  // fscanf "%d": skips white space, reads an optional sign and digits. False when no number
  // can be read (the position is then left at the offending byte).
  bool read_int(int& value);
  bool at_end() const { return position_ >= text_->size(); }

 private:
  std::shared_ptr<const std::string> text_ = std::make_shared<const std::string>();
  size_t position_ = 0;
};
