// The order in which the active actors are drawn: ascending y, and among equal y the order the
// exchange sort leaves. It is sorted again only when that order could differ from the last
// call's: the actor count or an actor's active flag changed, or two active actors' y no longer
// compare as they did.
#pragma once
#include <cstdint>

struct DepthOrder {
  const int16_t* actors;
  int count;
};

DepthOrder depth_order();
