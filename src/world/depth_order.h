// The order in which the active actors are drawn: ascending y, and among equal y the order the
// exchange sort leaves. It is sorted again only when what decides it has changed since the last
// call: the actor count, an actor's active flag, or the y of an active actor.
#pragma once
#include <cstdint>

struct DepthOrder {
  const int16_t* actors;
  int count;
};

DepthOrder depth_order();
