#include "world/scene.h"

#include <cstdio>
#include <cstring>

#include "platform/data_files.h"
#include "world/actors.h"
#include "world/map.h"

char current_map[SCENE_NAME_BYTES];
uint32_t scene_loads;

namespace {

constexpr size_t EXTENSION_BYTES = 4;  // ".MAP", ".DAT", ".TLK"
constexpr size_t SCENE_NAME_MAX = SCENE_NAME_BYTES - 1 - EXTENSION_BYTES;

}  // namespace

void scene_file_name(char (&out)[SCENE_NAME_BYTES], const char* scene, const char* extension) {
  size_t length = strnlen(scene, SCENE_NAME_MAX);
  std::memcpy(out, scene, length);
  std::memcpy(out + length, extension, EXTENSION_BYTES + 1);
}

bool load_scene(const char* name) {
  if (std::strlen(name) > SCENE_NAME_MAX) {
    set_load_error("%.40s...: scene name too long", name);
    return false;
  }
  char map_file[SCENE_NAME_BYTES];
  char actor_file[SCENE_NAME_BYTES];
  scene_file_name(map_file, name, ".MAP");
  scene_file_name(actor_file, name, ".DAT");

  // The actor file is read before the map is replaced, so a scene whose actors cannot be read
  // leaves the current one whole.
  DosTextFile actor_text;
  if (!actor_text.open(actor_file)) return false;
  if (!load_map_file(map_file)) return false;
  if (name != current_map) std::snprintf(current_map, sizeof current_map, "%s", name);
  ++scene_loads;
  load_actors(actor_text);
  return true;
}
