// The scene check that rpgkit check runs, for the commands that check a data folder first.
#pragma once
#include <string>
#include <vector>

// Checks the start-up files, the scenes and every scene they reach in the folder, printing the
// warnings to stderr; returns 0 without warnings, 1 with.
int check_scenes(const std::string& folder, const std::vector<std::string>& scenes);
