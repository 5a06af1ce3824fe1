// The rpgkit readers reached through their subcommands: which command line each fuzz target
// runs on its input. The fuzz targets call the command in the process; the regression test runs
// the built tool with the same words.
#pragma once
#include <cstring>
#include <string>
#include <vector>

struct RpgkitFeed {
  const char* target;
  const char* input_name;  // the input is written under this name: its extension selects the reader
  // The words after "rpgkit"; a leading "@" stands for the scratch folder.
  std::vector<const char*> words;
};

inline const std::vector<RpgkitFeed>& rpgkit_feeds() {
  static const std::vector<RpgkitFeed> feeds = {
      {"tmx", "fuzz.tmx", {"map", "build", "@/fuzz.tmx", "-o", "@/OUT.MAP", "--dat", "@/OUT.DAT"}},
      {"tmj", "fuzz.tmj", {"map", "build", "@/fuzz.tmj", "-o", "@/OUT.MAP", "--dat", "@/OUT.DAT"}},
      {"gpl", "fuzz.gpl", {"pal", "build", "@/fuzz.gpl", "-o", "@/RPG.PAL"}},
      {"tlk_text", "fuzz.txt", {"tlk", "build", "@/fuzz.txt", "-o", "@/OUT.TLK"}},
      {"tlk_johab", "FUZZ.TLK", {"tlk", "export", "@/FUZZ.TLK", "-o", "@/out.txt"}},
      {"map_export", "FUZZ.MAP", {"map", "export", "@/FUZZ.MAP", "-o", "@/out.tmx"}},
      {"spr_export", "FUZZ.SPR", {"spr", "export", "@/FUZZ.SPR", "-o", "@/bank"}},
      {"fce_export", "FUZZ.FCE", {"fce", "export", "@/FUZZ.FCE", "-o", "@/out.png"}},
      // A translation read as the script it translates too, and a script's template.
      {"po", "fuzz.po", {"po", "build", "@/fuzz.po", "--po", "@/fuzz.po", "-o", "@/OUT.TLK"}},
      {"po_extract", "fuzz.txt", {"po", "extract", "@/fuzz.txt", "-o", "@/out.pot"}},
      {"game_text", "fuzz.txt", {"game", "build", "@/fuzz.txt", "-o", "@/GAME.TXT"}},
      // The script checker on a scene that has only its talk script.
      {"check_tlk", "S.TLK", {"check", "--data", "@", "S"}},
  };
  return feeds;
}

inline const RpgkitFeed* rpgkit_feed(const char* target) {
  for (const RpgkitFeed& feed : rpgkit_feeds()) {
    if (!std::strcmp(feed.target, target)) return &feed;
  }
  return nullptr;
}

inline std::vector<std::string> rpgkit_words(const RpgkitFeed& feed, const std::string& folder) {
  std::vector<std::string> words;
  for (const char* word : feed.words) words.push_back(word[0] == '@' ? folder + (word + 1) : word);
  return words;
}
