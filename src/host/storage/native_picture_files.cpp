/*
 * Turns a frame of palette indices and its colour registers into an indexed PNG, either at a path
 * the caller names or under the first unused number in the screenshot folder. Both ways write
 * without syncing to disk. The screenshot reports its own outcome, while the other hands its error
 * back to the caller.
 */
#include <cstdio>
#include <filesystem>

#include "host/picture/display_picture.h"
#include "host/storage/picture_files.h"
#include "host/storage/screenshot_folder.h"
#include "platform/report.h"

namespace {

constexpr int MAX_SCREENSHOT_NUMBER = 9999;

}  // namespace

bool build_writes_png() { return true; }

bool write_frame_png(const std::string& path, const uint8_t* frame, const uint8_t* dac,
                     std::string& error) {
  return write_indexed_png(path, display_picture(frame, dac), Durability::UNSYNCED, error);
}

void save_screenshot(const std::string& folder_setting, const uint8_t* frame, const uint8_t* dac) {
  std::filesystem::path folder = folder_setting.empty()
                                     ? std::filesystem::path(default_screenshot_folder())
                                     : std::filesystem::path(folder_setting);
  std::error_code error_code;
  if (folder.empty()) {
    report_error("no picture saved: no folder for pictures (set screenshots)");
    return;
  }
  // The outcome of making the folders is not looked at here: the test after it decides, so a
  // folder that already exists passes.
  std::filesystem::create_directories(folder, error_code);
  if (!std::filesystem::is_directory(folder, error_code)) {
    report_errorf("no picture saved: %s: the folder cannot be made", folder.c_str());
    return;
  }
  IndexedPng image = display_picture(frame, dac);
  for (int number = 1; number <= MAX_SCREENSHOT_NUMBER; ++number) {
    char name[16];
    std::snprintf(name, sizeof name, "rpg-%04d.png", number);
    std::string path = (folder / name).string();
    if (std::filesystem::exists(path, error_code)) continue;
    std::string error;
    if (write_indexed_png(path, image, Durability::UNSYNCED, error)) {
      report_notef("picture saved as %s", path.c_str());
    } else {
      report_error(error);
    }
    // One attempt only: a failed write is reported and no further number is tried.
    return;
  }
  report_errorf("no picture saved: rpg-0001.png to rpg-%04d.png all exist in %s",
                MAX_SCREENSHOT_NUMBER, folder.c_str());
}
