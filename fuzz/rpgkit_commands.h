// The rpgkit readers reached through their subcommands: which command line each fuzz target
// runs on its input. The fuzz targets call the command in the process; the regression test runs
// the built tool with the same words.
#pragma once
#include <cstring>
#include <string>
#include <vector>

struct RpgkitFeed {
  const char* target;
  const char* command;
  const char* input_name;   // the input is written under this name, so its extension selects the reader
  const char* output_name;
  bool with_actors;         // map build: the .DAT as well, so the actors layer is read
};

inline const RpgkitFeed rpgkit_feeds[] = {
    {"tmx", "map", "fuzz.tmx", "OUT.MAP", true},
    {"tmj", "map", "fuzz.tmj", "OUT.MAP", true},
    {"gpl", "pal", "fuzz.gpl", "RPG.PAL", false},
    {"tlk_text", "tlk", "fuzz.txt", "OUT.TLK", false},
};

inline const RpgkitFeed* rpgkit_feed(const char* target) {
  for (const RpgkitFeed& feed : rpgkit_feeds) {
    if (!std::strcmp(feed.target, target)) return &feed;
  }
  return nullptr;
}

// "COMMAND build FOLDER/INPUT -o FOLDER/OUTPUT [--dat FOLDER/OUT.DAT]".
inline std::vector<std::string> rpgkit_words(const RpgkitFeed& feed, const std::string& folder) {
  std::vector<std::string> words = {feed.command, "build", folder + "/" + feed.input_name, "-o",
                                    folder + "/" + feed.output_name};
  if (feed.with_actors) words.insert(words.end(), {"--dat", folder + "/OUT.DAT"});
  return words;
}
