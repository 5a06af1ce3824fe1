// The one table of key names and PC set-1 scan codes used by key scripts and recordings.
#pragma once
#include <cstdint>
#include <string>

// The make code of a key name (Esc, Enter, Up, F1, A, 7, ...), matched without regard to case;
// -1 for an unknown name.
int scan_code_for_name(const std::string& name);
// The name of a make code, or nullptr when the table has none.
const char* name_for_scan_code(uint8_t code);
