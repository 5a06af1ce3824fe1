/*
 * Cuts a leading "Alt+" off a key name; a bare "Alt+" stays whole, as something must follow it.
 */
#include "host/controls/host_key_name.h"

#include <strings.h>

HostKeyName split_host_key_name(const std::string& name) {
  constexpr const char ALT[] = "Alt+";
  constexpr size_t ALT_LENGTH = sizeof ALT - 1;
  HostKeyName split;
  split.alt = name.size() > ALT_LENGTH && strncasecmp(name.c_str(), ALT, ALT_LENGTH) == 0;
  split.key = name.substr(split.alt ? ALT_LENGTH : 0);
  return split;
}
