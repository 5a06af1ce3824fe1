#include "font_hangul.h"

#include <algorithm>
#include <array>
#include <bit>
#include <cstdio>

#include "text/fonts.h"

namespace {

// A 16 x 16 bitmap, four rows of 16 pixels per word, so that OR, XOR and counts are cheap.
using Bits = std::array<uint64_t, 4>;
constexpr int PIXELS = 256;

// Every glyph of the three blocks in file order: initials, vowels, finals.
constexpr int GLYPH_BYTES = 32;
constexpr int INITIALS_PER_SET = HANGUL_INITIALS_BYTES / 8 / GLYPH_BYTES;
constexpr int VOWELS_PER_SET = HANGUL_VOWELS_BYTES / 4 / GLYPH_BYTES;
constexpr int FINALS_PER_SET = HANGUL_FINALS_BYTES / 4 / GLYPH_BYTES;
constexpr int VOWEL_BASE = HANGUL_INITIALS_BYTES / GLYPH_BYTES;
constexpr int FINAL_BASE = VOWEL_BASE + HANGUL_VOWELS_BYTES / GLYPH_BYTES;
constexpr int PIECES = HANGUL_FONT_BYTES / GLYPH_BYTES;
constexpr int NO_PIECE = -1;

// Initial set 7 serves both the wa group (wa, wae, oe, ui) and the wo group (wo, we, wi)
// before a final, and Unifont draws the consonant differently for the two. The wo group wins,
// or 원 and 권 garble: the wa group's syllables with a final cannot come out exact, so they
// weigh little and do not sway the pieces they share with others either.
constexpr int BASE_WEIGHT = 8;
constexpr int WA_GROUP_WEIGHT = 1;

struct Syllable {
  Bits target;
  int piece[3];
  int weight;
};

bool pixel(const Bits& b, int p) { return (b[size_t(p / 64)] >> (p % 64)) & 1; }
void set_pixel(Bits& b, int p) { b[size_t(p / 64)] |= uint64_t(1) << (p % 64); }

int differing_pixels(const Bits& a, const Bits& b) {
  int n = 0;
  for (size_t w = 0; w < 4; ++w) n += std::popcount(a[w] ^ b[w]);
  return n;
}

Bits to_bits(const UnifontGlyph& glyph) {
  Bits b{};
  for (int r = 0; r < 16; ++r) b[size_t(r / 4)] |= uint64_t(glyph.rows[r]) << (16 * (r % 4));
  return b;
}

uint16_t row_of(const Bits& b, int r) { return uint16_t(b[size_t(r / 4)] >> (16 * (r % 4))); }

// The pieces the engine ORs together for syllable s (Unicode order of jamo matches Johab's).
Syllable decompose(int s, const Bits& target) {
  int i = s / 588 + 1, v = (s / 28) % 21 + 1, f = s % 28;
  int initial_set = f ? initial_set_final[v] : initial_set_plain[v];
  int vowel_set = f ? vowel_set_final[i] : vowel_set_plain[i];
  Syllable syllable;
  syllable.target = target;
  syllable.piece[0] = initial_set * INITIALS_PER_SET + i;
  syllable.piece[1] = VOWEL_BASE + vowel_set * VOWELS_PER_SET + v;
  syllable.piece[2] = f ? FINAL_BASE + final_set[v] * FINALS_PER_SET + f : NO_PIECE;
  bool wa_group = v == 10 || v == 11 || v == 12 || v == 20;
  syllable.weight = f && wa_group ? WA_GROUP_WEIGHT : BASE_WEIGHT;
  return syllable;
}

// The OR of the syllable's pieces but the one in slot skip.
Bits others(const Syllable& s, const std::vector<Bits>& pieces, int skip) {
  Bits o{};
  for (int k = 0; k < 3; ++k) {
    if (k == skip || s.piece[k] == NO_PIECE) continue;
    for (size_t w = 0; w < 4; ++w) o[w] |= pieces[size_t(s.piece[k])][w];
  }
  return o;
}

Bits composed(const Syllable& s, const std::vector<Bits>& pieces) {
  return others(s, pieces, NO_PIECE);
}

struct Use {
  int syllable;
  int slot;  // 0 initial, 1 vowel, 2 final
};

// Starting shapes: each set pixel of a syllable is credited to the one of its pieces whose
// syllables show that pixel most often; a piece takes the pixels credited to it in most of them.
void first_guess(const std::vector<Syllable>& syllables, const std::vector<std::vector<Use>>& uses,
                 std::vector<Bits>& pieces) {
  std::vector<std::array<int, PIXELS>> seen(PIECES), credited(PIECES);
  std::vector<int> total(PIECES, 0);
  for (int piece = 0; piece < PIECES; ++piece) {
    seen[size_t(piece)].fill(0);
    credited[size_t(piece)].fill(0);
    for (const Use& use : uses[size_t(piece)]) {
      const Syllable& s = syllables[size_t(use.syllable)];
      total[size_t(piece)] += s.weight;
      for (int p = 0; p < PIXELS; ++p) {
        if (pixel(s.target, p)) seen[size_t(piece)][size_t(p)] += s.weight;
      }
    }
  }
  for (const Syllable& s : syllables) {
    for (int p = 0; p < PIXELS; ++p) {
      if (!pixel(s.target, p)) continue;
      int best = NO_PIECE;
      for (int piece : s.piece) {
        if (piece == NO_PIECE) continue;
        // Compare seen / total as fractions without rounding.
        if (best == NO_PIECE || int64_t(seen[size_t(piece)][size_t(p)]) * total[size_t(best)] >
                                    int64_t(seen[size_t(best)][size_t(p)]) * total[size_t(piece)]) {
          best = piece;
        }
      }
      credited[size_t(best)][size_t(p)] += s.weight;
    }
  }
  for (int piece = 0; piece < PIECES; ++piece) {
    Bits b{};
    for (int p = 0; p < PIXELS; ++p) {
      if (2 * credited[size_t(piece)][size_t(p)] > total[size_t(piece)]) set_pixel(b, p);
    }
    pieces[size_t(piece)] = b;
  }
}

// Gives every pixel of the piece the value that most of its syllables want where no other
// piece already covers that pixel: the best shape while the other pieces stay as they are.
// Ties keep the old value, so the weighted error only falls and the sweeps come to an end.
bool refit_piece(int piece, const std::vector<Syllable>& syllables, const std::vector<Use>& uses,
                 std::vector<Bits>& pieces) {
  std::array<int, PIXELS> vote{};
  for (const Use& use : uses) {
    const Syllable& s = syllables[size_t(use.syllable)];
    Bits covered = others(s, pieces, use.slot);
    for (size_t w = 0; w < 4; ++w) {
      uint64_t open = ~covered[w];
      for (uint64_t on = open & s.target[w]; on; on &= on - 1) {
        vote[w * 64 + size_t(std::countr_zero(on))] += s.weight;
      }
      for (uint64_t off = open & ~s.target[w]; off; off &= off - 1) {
        vote[w * 64 + size_t(std::countr_zero(off))] -= s.weight;
      }
    }
  }
  Bits& b = pieces[size_t(piece)];
  Bits old = b;
  for (int p = 0; p < PIXELS; ++p) {
    uint64_t bit = uint64_t(1) << (p % 64);
    if (vote[size_t(p)] > 0) b[size_t(p / 64)] |= bit;
    if (vote[size_t(p)] < 0) b[size_t(p / 64)] &= ~bit;
  }
  return b != old;
}

// Refits the pieces in turn until none changes.
void fit_pieces(const std::vector<Syllable>& syllables, const std::vector<std::vector<Use>>& uses,
                std::vector<Bits>& pieces) {
  for (bool changed = true; changed;) {
    changed = false;
    for (int piece = 0; piece < PIECES; ++piece) {
      if (!uses[size_t(piece)].empty() &&
          refit_piece(piece, syllables, uses[size_t(piece)], pieces)) {
        changed = true;
      }
    }
  }
}

HangulFit measure(const std::vector<Syllable>& syllables, const std::vector<Bits>& pieces) {
  HangulFit fit;
  long total = 0;
  for (const Syllable& s : syllables) {
    int d = differing_pixels(composed(s, pieces), s.target);
    fit.exact += d == 0;
    fit.largest_difference = std::max(fit.largest_difference, d);
    total += d;
  }
  fit.mean_difference = double(total) / double(syllables.size());
  return fit;
}

}  // namespace

bool build_hangul_font(const Unifont& font, std::vector<uint8_t>& out, HangulFit& fit,
                       std::string& error) {
  std::vector<Syllable> syllables;
  std::vector<std::vector<Use>> uses(PIECES);
  for (int s = 0; s < HANGUL_SYLLABLES; ++s) {
    auto found = font.find(uint32_t(0xAC00 + s));
    if (found == font.end() || found->second.width != 16) {
      char message[64];
      std::snprintf(message, sizeof message, "no 16 x 16 glyph for U+%04X", 0xAC00 + s);
      error = message;
      return false;
    }
    syllables.push_back(decompose(s, to_bits(found->second)));
    for (int k = 0; k < 3; ++k) {
      int piece = syllables.back().piece[k];
      if (piece != NO_PIECE) uses[size_t(piece)].push_back({s, k});
    }
  }

  std::vector<Bits> pieces(PIECES);
  first_guess(syllables, uses, pieces);
  fit_pieces(syllables, uses, pieces);
  fit = measure(syllables, pieces);
  // The fit minimises differing pixels, but what counts is syllables rebuilt exactly: refit with
  // the syllables that came out close weighing much more than the hopeless ones, while that helps.
  std::vector<int> base_weight;
  for (const Syllable& s : syllables) base_weight.push_back(s.weight);
  for (;;) {
    std::vector<Bits> trial = pieces;
    for (size_t j = 0; j < syllables.size(); ++j) {
      int d = differing_pixels(composed(syllables[j], trial), syllables[j].target);
      syllables[j].weight = base_weight[j] * 256 / ((2 + d) * (2 + d));
    }
    fit_pieces(syllables, uses, trial);
    HangulFit trial_fit = measure(syllables, trial);
    if (trial_fit.exact <= fit.exact) break;
    pieces = trial;
    fit = trial_fit;
  }

  out.clear();
  for (const Bits& b : pieces) {
    for (int r = 0; r < 16; ++r) {
      out.push_back(uint8_t(row_of(b, r) >> 8));
      out.push_back(uint8_t(row_of(b, r)));
    }
  }
  return true;
}
