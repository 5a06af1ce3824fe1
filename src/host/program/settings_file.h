// The settings file: NAME = VALUE lines for the settings of the option table, read before the
// command line so that the command line wins.
#pragma once
#include <string>
#include <vector>

#include "host/program/options.h"

// $XDG_CONFIG_HOME/rpg/rpg.ini, else ~/.config/rpg/rpg.ini; empty when neither is known.
std::string default_settings_path();

// Applies every good line of the file to options. A line that names no setting or holds a bad
// value is a warning naming the file and the line, and leaves that setting as it was. A
// missing file is no settings; returns false with error set only when it exists and cannot
// be read.
bool read_settings_file(const std::string& path, HostOptions& options, std::string& error);
// Writes the settings named, as options hold them, into the file: a line that sets one already
// gets the new value, the others are added at the end, and every other line (comments, other
// settings) stays as it was. The file and its folder are made when missing. False with error
// set when it cannot be read or written; the file is then as it was.
bool update_settings_file(const std::string& path, const std::vector<std::string>& names,
                          const HostOptions& options, std::string& error);
