/*
 * Reads a data folder into memory, hands files over to be held, and compares the folder with what
 * is held. read_data_folder does the disk work, and changed_data_files runs it afresh at each
 * call.
 */
#include "host/live/data_set.h"

#include <algorithm>
#include <filesystem>

#include "platform/bounded_read.h"
#include "platform/data_files.h"
#include "platform/report.h"

namespace fs = std::filesystem;

namespace {

constexpr SizeLimit DATA_FILE_LIMIT = {SOURCE_FILE_MAX_BYTES, "a data file"};

}  // namespace

std::vector<DataFile> read_data_folder(const std::string& folder) {
  std::vector<DataFile> files;
  std::error_code error;
  // A folder that cannot be opened gives an empty list, and a failed step ends the walk with the
  // files found so far.
  for (fs::recursive_directory_iterator it(folder, error), end; !error && it != end;
       it.increment(error)) {
    if (!it->is_regular_file(error)) continue;
    DataFile file{fs::relative(it->path(), folder, error).generic_string(), {}};
    std::string problem;
    if (!read_bounded_file(it->path().string(), file.name, FileKinds::REGULAR, DATA_FILE_LIMIT,
                           file.bytes, problem)) {
      report_warning(problem + ": left out of the game's data");
      continue;
    }
    files.push_back(std::move(file));
  }
  // Directory order is unspecified, so sorting makes the same files give the same list.
  std::sort(files.begin(), files.end(),
            [](const DataFile& a, const DataFile& b) { return a.name < b.name; });
  return files;
}

void hold_data_set(const std::vector<DataFile>& files) {
  for (const DataFile& file : files) hold_data_file(file.name, file.bytes);
}

std::vector<DataFile> changed_data_files(const std::string& folder) {
  std::vector<DataFile> changed;
  for (DataFile& file : read_data_folder(folder)) {
    const std::string* held = held_data_file(file.name);
    if (!held || *held != file.bytes) changed.push_back(std::move(file));
  }
  return changed;
}
