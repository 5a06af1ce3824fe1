// Feeding one input to one of the engine's readers, the same way for the fuzz targets and for
// the regression test that replays every input that once crashed.
#pragma once
#include <cstddef>
#include <cstdint>

using FeedFunction = void (*)(const uint8_t* data, size_t size);

// The reader behind a target name ("palette", "talk", ...; see the table in harness.cpp), or
// nullptr for a name the engine has no reader for.
FeedFunction engine_feed(const char* target);
