// Runs an rpgkit subcommand in this process on one fuzz input.
#pragma once
#include <cstddef>
#include <cstdint>

#include "rpgkit_commands.h"

void feed_rpgkit(const RpgkitFeed& feed, const uint8_t* data, size_t size);
