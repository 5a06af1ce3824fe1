// The page's address, decoded: its parameters become the command line's words through the one
// option table (host/program/options.h).
#pragma once
#include <string>
#include <vector>

// The parameters of a web page's address ("seed=7&aspect=1", without the '?') as command-line
// words, through the same table, for the options it marks for the page: a switch takes 1 (on)
// or 0 (off), an option with a value takes its value. Two belong to the page: game (the zip it has
// already unpacked) is passed over, and record=1 records to recording_path. Throws UsageError for a
// name or value the table refuses.
std::vector<std::string> page_arguments(const std::string& query,
                                        const std::string& recording_path);
// The parameters a page takes: the options the table marks for it, then record and game.
// Any other option is refused as a parameter.
std::vector<std::string> page_parameters();
