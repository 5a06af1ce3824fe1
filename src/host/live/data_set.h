// The data set a live game plays with: every file of the data folder, held in memory
// (platform/data_files.h), so that the folder may be rebuilt under the running game and the
// game sees a change only when a reload hands it over.
#pragma once
#include <string>
#include <vector>

#include "host/keys/key_script.h"

// Every regular file in the folder and its subfolders, by name ("LANG/ko/BLANK.TLK"); a file
// that cannot be read is said and left out.
std::vector<DataFile> read_data_folder(const std::string& folder);
void hold_data_set(const std::vector<DataFile>& files);
// The files of the folder whose bytes differ from the held ones, or that are not held.
std::vector<DataFile> changed_data_files(const std::string& folder);
