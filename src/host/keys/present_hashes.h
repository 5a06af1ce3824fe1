// The frame hashes a recording carries, so that its replay can tell whether it shows what the
// recorded run showed: 32 bits of each present's frame hash (picture/frame_hash.h, taken by the
// adapter), written as "hashes FIRST TOKEN ..." lines where FIRST is the present of the first
// token and each TOKEN is eight hex digits, with "*N" after them when N presents in a row showed
// that frame.
#pragma once
#include <cstdint>
#include <string>
#include <vector>

std::string hash_hex(uint32_t hash);

// Collects the hashes of a run's presents, one by one, into whole lines.
class HashLines {
 public:
  // The line to write once this present has filled one ("" until then).
  std::string add(uint32_t hash);
  // The last, partial line ("" when there is none).
  std::string finish();

 private:
  static constexpr size_t TOKENS_PER_LINE = 32;
  // Puts the run into the line; returns the line when that filled it.
  std::string close_run();
  std::string take_line();
  std::string line_;
  size_t tokens_ = 0;
  long presents_ = 0;  // presents added
  uint32_t run_hash_ = 0;
  long run_ = 0;  // presents in a row showing run_hash_, from run_first_
  long run_first_ = 0;
};

// The words after "hashes": the hashes of presents FIRST on, appended to hashes, which must hold
// exactly the presents before FIRST. False with what set otherwise.
bool parse_hash_words(const std::vector<std::string>& words, std::vector<uint32_t>& hashes,
                      std::string& what);
// Eight hex digits; false for anything else.
bool parse_hash_hex(const std::string& text, uint32_t& hash);
