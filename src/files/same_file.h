// Whether two paths name one file, so a run never writes over what it reads.
#pragma once
#include <string>

// True when both exist and are the same file by device and inode (links and "./" spellings are
// caught), or when they would be the same file once made: the same path with its links and
// "." and ".." resolved.
bool same_file(const std::string& a, const std::string& b);
