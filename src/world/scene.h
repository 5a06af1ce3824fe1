// A scene: its map (NAME.MAP) and actors (NAME.DAT), which one is current, and its files' names.
#pragma once
#include <cstddef>
#include <cstdint>

constexpr int SCENE_NAME_BYTES = 256;

extern char current_map[SCENE_NAME_BYTES];
// Raised by every scene load that replaced the actors, so a caller can tell that a talk
// changed the scene under it.
extern uint32_t scene_loads;

// A scene's file name (the name and the extension, ".MAP", ".DAT" or ".TLK") in a 256-byte
// buffer; scene names are kept short enough to fit.
void scene_file_name(char (&out)[SCENE_NAME_BYTES], const char* scene, const char* extension);
// Loads the scene's actors and map and makes it current. False with the load error set when
// its map or actor file is missing or bad, or its name too long; the current scene then stays
// as it was.
bool load_scene(const char* name);
