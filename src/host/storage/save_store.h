// Where the game's saves live and how they reach the game. Each game keeps one save, the file
// save.sav in a folder of its own, named by the identity of its data (data_identity), so two
// games never share a save: --save-dir DIR, else $XDG_DATA_HOME/rpg/<identity>/, else
// ~/.local/share/rpg/<identity>/.
#pragma once
#include <string>

#include "host/keys/key_script.h"

struct SaveSettings {
  std::string save_dir;   // --save-dir; "" for the default folder
  std::string load_file;  // --load; "" when the run starts at the title menu
  // A key script drives the run: without --save-dir the player's own save is neither read nor
  // overwritten by it.
  bool scripted = false;
  std::string script_file;  // where a script's loaded line stands, for messages
  ScriptLoad script_load = ScriptLoad::NOT_GIVEN;
  std::string script_save;
};

// A fresh run's saves; call once the data folder is set.
void start_save_store(const SaveSettings& settings);
// The save file of this run, or "" when saves go nowhere (a script without --save-dir, no
// home folder).
std::string save_file_path();

// The player asked for a save: the window's save key, the pad's button, the page's button.
void ask_for_save();

// The platform layer's save calls (platform/platform.h).
void store_save(const std::string& bytes);
bool fetch_save(std::string& bytes, std::string& name);
bool load_at_start();
