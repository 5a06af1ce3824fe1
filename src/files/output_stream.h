// The one way to open a file that a run writes line by line (a recording): a FIFO nobody reads
// is refused at once instead of blocking the run for ever, and every failure says why.
#pragma once
#include <cstdio>
#include <string>

// The stream, or nullptr with error set ("PATH: why").
std::FILE* open_output_stream(const std::string& path, std::string& error);
