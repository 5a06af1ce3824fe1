/*
 * Translates between key names and scan codes by searching one table in either direction. Key
 * scripts are read with one function and recordings written with the other, so a recorded name
 * must lead back to its code.
 */
#include "host/keys/key_names.h"

#include <strings.h>

#include <cstring>

namespace {

struct KeyName {
  const char* name;
  uint8_t code;
};

// No name or code appears twice, which keeps the two searches inverse. Names hold no space or '#',
// since a script line is cut at both. The digit keys are not their own codes: "1" is 0x02.
constexpr KeyName KEY_NAMES[] = {
    {"Esc", 0x01}, {"1", 0x02},         {"2", 0x03},      {"3", 0x04},     {"4", 0x05},
    {"5", 0x06},   {"6", 0x07},         {"7", 0x08},      {"8", 0x09},     {"9", 0x0A},
    {"0", 0x0B},   {"Backspace", 0x0E}, {"Tab", 0x0F},    {"Q", 0x10},     {"W", 0x11},
    {"E", 0x12},   {"R", 0x13},         {"T", 0x14},      {"Y", 0x15},     {"U", 0x16},
    {"I", 0x17},   {"O", 0x18},         {"P", 0x19},      {"Enter", 0x1C}, {"Ctrl", 0x1D},
    {"A", 0x1E},   {"S", 0x1F},         {"D", 0x20},      {"F", 0x21},     {"G", 0x22},
    {"H", 0x23},   {"J", 0x24},         {"K", 0x25},      {"L", 0x26},     {"LShift", 0x2A},
    {"Z", 0x2C},   {"X", 0x2D},         {"C", 0x2E},      {"V", 0x2F},     {"B", 0x30},
    {"N", 0x31},   {"M", 0x32},         {"RShift", 0x36}, {"Alt", 0x38},   {"Space", 0x39},
    {"F1", 0x3B},  {"F2", 0x3C},        {"F3", 0x3D},     {"F4", 0x3E},    {"F5", 0x3F},
    {"F6", 0x40},  {"F7", 0x41},        {"F8", 0x42},     {"F9", 0x43},    {"F10", 0x44},
    {"Up", 0x48},  {"Left", 0x4B},      {"Right", 0x4D},  {"Down", 0x50},  {"F11", 0x57},
    {"F12", 0x58},
};

}  // namespace

int scan_code_for_name(const std::string& name) {
  for (const KeyName& key : KEY_NAMES) {
    // The length first: a 0x00 byte in a script's word must not end the name early.
    if (name.size() == std::strlen(key.name) && strcasecmp(key.name, name.c_str()) == 0) {
      return key.code;
    }
  }
  return -1;
}

// The pointer is to a string literal, so it stays valid and the caller frees nothing.
const char* name_for_scan_code(uint8_t code) {
  for (const KeyName& key : KEY_NAMES) {
    if (key.code == code) return key.name;
  }
  return nullptr;
}
