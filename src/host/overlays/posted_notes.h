// Notes for the player that wait to be shown: posted by whoever has one to give (the save store,
// at a save or a load), and passed by the adapter to the device, which draws them over the
// picture. The poster needs to know nothing of the device.
#pragma once
#include <string>

void post_note(const std::string& text);
// The note posted last since the previous take, or "" when none was.
std::string take_posted_note();
