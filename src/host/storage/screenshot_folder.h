// Where the window's screenshots go when no setting says: the user's pictures folder (as the
// desktop's user-dirs.dirs names it, else ~/Pictures), then rpg/ inside it.
#pragma once
#include <string>

// Empty when the environment names no home.
std::string default_screenshot_folder();
