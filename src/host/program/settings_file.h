// The settings file: NAME = VALUE lines for the settings of the option table, read before the
// command line so that the command line wins.
#pragma once
#include <string>

#include "host/program/options.h"

// $XDG_CONFIG_HOME/rpg/rpg.ini, else ~/.config/rpg/rpg.ini; empty when neither is known.
std::string default_settings_path();

// Applies every good line of the file to options. A line that names no setting or holds a bad
// value is a warning naming the file and the line, and leaves that setting as it was. A
// missing file is no settings; returns false with error set only when it exists and cannot
// be read.
bool read_settings_file(const std::string& path, HostOptions& options, std::string& error);
