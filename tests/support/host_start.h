// Starts the program around the game as main would, with its output captured.
#pragma once
#include <string>
#include <vector>

struct StartResult {
  bool started;
  int status;
  std::string out;
  std::string err;
};

// start_host with "rpg" and these words; stop_host is the caller's.
StartResult start(std::vector<std::string> args);
