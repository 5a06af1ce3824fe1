#include "host/storage/game_name.h"

#include "story/game_file.h"

std::string declared_game_name() {
  GameFile file;
  return read_game_file(file) ? file.name : "";
}
