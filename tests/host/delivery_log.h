// Which scan byte the key feed let in, and at which present and poll.
#pragma once
#include <cstdint>
#include <ostream>
#include <tuple>
#include <vector>

#include "host/keys/key_feed.h"

// The counters place a byte within a frame: {0x30, 1, 3} came at the third poll after present 1.
struct Delivery {
  uint8_t scan_byte;
  long present;
  long poll;
  bool operator==(const Delivery& other) const {
    return std::tie(scan_byte, present, poll) ==
           std::tie(other.scan_byte, other.present, other.poll);
  }
};

// The int cast prints the byte as a number, not a character.
inline std::ostream& operator<<(std::ostream& out, const Delivery& d) {
  return out << "{0x" << std::hex << int(d.scan_byte) << std::dec << " @" << d.present << "/"
             << d.poll << "}";
}

// Grows until a test clears it.
inline std::vector<Delivery> delivered;

// Reads the feed's live counters, so it must run during the delivery itself.
inline void log_delivery(uint8_t scan_byte) {
  delivered.push_back({scan_byte, key_feed().moment().presents, key_feed().moment().polls});
}
