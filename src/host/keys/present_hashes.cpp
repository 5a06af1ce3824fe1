/*
 * Packs a run's frame hashes into text lines and reads them back. HashLines folds equal neighbours
 * into one run, which becomes a token only when another hash, the length cap or finish ends it; 32
 * tokens make a line. parse_hash_words expands the runs again, using the size of the vector to
 * tell which present must come next.
 */
#include "host/keys/present_hashes.h"

#include <cstdio>
#include <cstdlib>

namespace {

constexpr size_t HEX_DIGITS = 8;
// A run longer than this is written as two tokens, so a count always fits a long.
constexpr long LONGEST_RUN = 1000000000;

}  // namespace

std::string hash_hex(uint32_t hash) {
  char text[HEX_DIGITS + 1];
  std::snprintf(text, sizeof text, "%08x", unsigned(hash));
  return text;
}

std::string HashLines::add(uint32_t hash) {
  ++presents_;
  if (run_ > 0 && hash == run_hash_ && run_ < LONGEST_RUN) {
    ++run_;
    return "";
  }
  // The old run must be closed before its fields are overwritten: for hashes A, A, B the third
  // call adds A*2 to the line and starts a run at present 3.
  std::string full = close_run();
  run_hash_ = hash;
  run_ = 1;
  run_first_ = presents_;
  return full;
}

std::string HashLines::close_run() {
  if (run_ == 0) return "";
  if (tokens_ == 0) line_ = "hashes " + std::to_string(run_first_);
  line_ += " " + hash_hex(run_hash_);
  if (run_ > 1) line_ += "*" + std::to_string(run_);
  run_ = 0;
  return ++tokens_ < TOKENS_PER_LINE ? "" : take_line();
}

std::string HashLines::take_line() {
  if (tokens_ == 0) return "";
  std::string line = line_ + "\n";
  line_.clear();
  tokens_ = 0;
  return line;
}

std::string HashLines::finish() {
  // If closing the run fills the line, no tokens are left and take_line adds nothing, so at most
  // one line comes out.
  std::string full = close_run();
  return full + take_line();
}

bool parse_hash_hex(const std::string& text, uint32_t& hash) {
  if (text.size() != HEX_DIGITS) return false;
  for (char c : text) {
    if (!std::isxdigit(static_cast<unsigned char>(c))) return false;
  }
  hash = uint32_t(std::strtoul(text.c_str(), nullptr, 16));
  return true;
}

bool parse_hash_words(const std::vector<std::string>& words, std::vector<uint32_t>& hashes,
                      std::string& what) {
  what = "expected 'hashes FIRST HASH[*COUNT] ...', FIRST the present after the hashes before";
  if (words.size() < 3) return false;
  char* end = nullptr;
  long first = std::strtol(words[1].c_str(), &end, 10);
  if (words[1].empty() || *end != '\0' || first != long(hashes.size()) + 1) {
    what = "hashes from present " + words[1] + ", but the hashes before end at present " +
           std::to_string(hashes.size());
    return false;
  }
  for (size_t i = 2; i < words.size(); ++i) {
    const std::string& token = words[i];
    size_t star = token.find('*');
    uint32_t hash;
    // Without a star, find gives npos and substr takes the whole token.
    if (!parse_hash_hex(token.substr(0, star), hash)) {
      what = "'" + token + "' is not a hash (eight hex digits, then *COUNT for a run)";
      return false;
    }
    long count = 1;
    if (star != std::string::npos) {
      std::string digits = token.substr(star + 1);
      count = std::strtol(digits.c_str(), &end, 10);
      // strtol caps a number too big for a long at LONG_MAX, which is above LONGEST_RUN and so
      // refused too.
      if (digits.empty() || *end != '\0' || digits[0] == '-' || count < 2 || count > LONGEST_RUN) {
        what = "'" + token + "': a run counts 2 to " + std::to_string(LONGEST_RUN) + " presents";
        return false;
      }
    }
    hashes.insert(hashes.end(), size_t(count), hash);
  }
  return true;
}
