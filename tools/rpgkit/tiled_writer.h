// Writes a scene as a Tiled map (.tmx) that 'rpgkit map build' turns back into the same files.
#pragma once
#include <string>
#include <vector>

#include "scene_files.h"

// The tileset image, when given, is shown by Tiled; an image for the attribute layer's
// tileset is written beside the map as OUT_attr.png.
void write_tmx(const std::string& path, const SceneMap& map, const std::vector<ActorRecord>& actors,
               const std::string& tileset_image);
// Where write_tmx puts the attribute tileset's image for a map written to tmx_path.
std::string attr_image_path(const std::string& tmx_path);
