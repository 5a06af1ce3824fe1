// A maker's commands in a live game (key_script.h's MakerCommand): taken as the key feed lets
// them in, done at the top of the next game-loop frame. A reload takes its data set then: from
// the event when it carries one (a replay), else from the data folder, built from the sources
// first when there are sources.
#pragma once

#include "host/keys/key_script.h"

// The key feed's command handler for this run; live says whether the maker's view is shown.
void start_maker_commands(bool live);
// At each poll of a live window: a reload when the watch on the sources saw a change, and each
// command typed on the terminal, in a key script's words ("goto VILLAGE 5 7", "flag set 3",
// "codes on", "reload").
void take_maker_input();
