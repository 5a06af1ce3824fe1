/*
 * Translates a file's bytes once into an immutable text, then serves it as lines or numbers. Both
 * kinds of read advance the same position, so they can be mixed, each starting where the last
 * stopped. Readers may share one text, but each keeps its own position.
 */
#include "platform/dos_text.h"

#include <climits>

#include "platform/data_files.h"

namespace {

constexpr char DOS_END_OF_FILE = 0x1A;

bool is_scanf_space(char c) { return c == ' ' || (c >= '\t' && c <= '\r'); }

}  // namespace

bool DosTextFile::open(const char* name) {
  std::string bytes;
  // Empties the reader first, so after a failed load it stands at its end instead of still giving
  // the previous file.
  open_bytes(bytes);
  if (!read_data_file(name, DOS_TEXT_LIMIT, bytes)) return false;
  open_bytes(bytes);
  return true;
}

void DosTextFile::open_bytes(const std::string& bytes) {
  auto text = std::make_shared<std::string>();
  text->reserve(bytes.size());
  for (char c : bytes) {
    if (c == DOS_END_OF_FILE) break;
    if (c != '\r') *text += c;
  }
  open_text(std::move(text));
}

void DosTextFile::open_text(std::shared_ptr<const std::string> text) {
  text_ = std::move(text);
  position_ = 0;
}

bool DosTextFile::read_line(char* buffer, int size) {
  if (size < 1 || at_end()) return false;
  int length = 0;
  // A line longer than the buffer is not lost: the next call goes on with its remainder.
  while (length < size - 1 && !at_end()) {
    char c = (*text_)[position_++];
    buffer[length++] = c;
    if (c == '\n') break;
  }
  buffer[length] = '\0';
  return true;
}

bool DosTextFile::read_int(int& value) {
  const std::string& text = *text_;
  while (!at_end() && is_scanf_space(text[position_])) ++position_;
  size_t at = position_;
  bool negative = false;
  if (at < text.size() && (text[at] == '+' || text[at] == '-')) negative = text[at++] == '-';
  if (at >= text.size() || text[at] < '0' || text[at] > '9') {
    // A sign already read stays consumed: "-x" leaves the position at x, and value is untouched.
    position_ = at;
    return false;
  }
  // Out-of-range numbers saturate, as the C library's conversion does.
  long long magnitude = 0;
  while (at < text.size() && text[at] >= '0' && text[at] <= '9') {
    // Growth stops once past INT_MAX, so the sum cannot overflow, yet every digit is consumed:
    // 99999999999 stops at 9999999999 and gives 2147483647.
    if (magnitude <= INT_MAX) magnitude = magnitude * 10 + (text[at] - '0');
    ++at;
  }
  position_ = at;
  long long signed_value = negative ? -magnitude : magnitude;
  if (signed_value > INT_MAX) signed_value = INT_MAX;
  if (signed_value < INT_MIN) signed_value = INT_MIN;
  value = int(signed_value);
  return true;
}
