// Where the game's saves live and how they reach the game. Each game keeps its saves in a folder
// of its own, named by the identity of its data (data_identity), so two games never share one:
// --save-dir DIR, else $XDG_DATA_HOME/rpg/<identity>/, else ~/.local/share/rpg/<identity>/.
// The quick slot is the file save.sav there, slots 1 to 9 save-1.sav to save-9.sav, and beside
// each a file of what the picker shows of it (host/storage/slot_about.h).
#pragma once
#include <functional>
#include <string>
#include <vector>

#include "host/keys/key_script.h"
#include "host/storage/slot_about.h"

constexpr int NO_SLOT_GIVEN = -1;

struct SaveSettings {
  std::string save_dir;   // --save-dir; "" for the default folder
  std::string load_file;  // --load; "" when the run starts at the title menu
  // A key script drives the run: without --save-dir the player's own save is neither read nor
  // overwritten by it.
  bool scripted = false;
  std::string script_file;  // where a script's loaded line stands, for messages
  ScriptLoad script_load = ScriptLoad::NOT_GIVEN;
  std::string script_save;
  // --slot: the slot the title menu's load item loads; without it a scripted run loads the quick
  // slot and a live one lets the player choose when two or more slots hold a save.
  int title_slot = NO_SLOT_GIVEN;
};

// A fresh run's saves; call once the data folder is set.
void start_save_store(const SaveSettings& settings);
// The quick slot's file of this run, or "" when saves go nowhere (a script without --save-dir,
// no home folder); the same for a slot and its about file.
std::string save_file_path();
std::string slot_file_path(int slot);
std::string slot_about_path(int slot);

struct SlotEntry {
  int slot;
  bool used;        // a save is there
  SlotAbout about;  // empty fields when its about file is missing or unreadable
};
// Every slot, the quick slot first.
std::vector<SlotEntry> list_slots();

// The player asked for a save into a slot (the window's save key and picker, the pad's button,
// the page's button) or for a load of one; a load of an empty slot only tells the player so.
void ask_for_save(int slot = QUICK_SLOT);
void ask_for_load(int slot);

// How a live run's title menu chooses among two or more saves (the window's slot picker): the
// slot, or NO_CHOICE for none, which starts a new game. Without one the quick slot is loaded.
constexpr int NO_CHOICE = -1;
using SlotChooser = std::function<int(const std::vector<SlotEntry>& slots)>;
void set_title_slot_chooser(SlotChooser chooser);

// The platform layer's save calls (platform/platform.h). Each says how it went on stderr and
// posts the player's note (host/overlays/posted_notes.h); what is to be recorded goes back to
// the adapter, which passes it to the key feed.
void store_save(const std::string& bytes);
// What the game looked for at a load: whether a save was found (its bytes and the name it goes
// by are then set), and what a recording writes for it.
struct FetchedSave {
  bool found = false;
  ScriptLoad recorded = ScriptLoad::NONE;
};
FetchedSave fetch_save(std::string& bytes, std::string& name);
bool load_at_start();
