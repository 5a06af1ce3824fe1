// Work for the top of the game's next game-loop frame, where no talk runs and the whole game is
// plain data: what changes the game's state from outside it (a quick load) waits for that
// moment, however it was asked for (a window key, a key script's event, the page).
#pragma once
#include <functional>

// Done once, in the order asked, at the next frame top; a run that ends first drops it.
void at_next_frame_top(std::function<void()> work);
// The adapter calls this at every frame top.
void do_frame_top_work();
// A fresh run starts with none.
void drop_frame_top_work();
