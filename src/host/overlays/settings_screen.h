// The settings screen over the picture: the settings a player changes while playing, each
// through the one option table (host/program/options.h), so the command line, the settings
// file, the page and this screen never disagree. Up and Down choose a row; Left and Right (or
// Enter) change it; a key's row asks for the key ("press the key for Up"); the folder's row
// takes typed text; Esc leaves, and what changed is written to the settings file.
#pragma once
#include <string>
#include <vector>

#include "host/overlays/overlay.h"
#include "host/overlays/settings_rows.h"
#include "host/picture/window_options.h"

// What the screen reads and changes, given by the program, which owns the option table and the
// settings file.
class SettingsAccess {
 public:
  virtual ~SettingsAccess() = default;
  // A setting's value as the settings file writes it.
  virtual std::string value(const std::string& name) const = 0;
  // False with error set when the option table refuses the value; else it holds from now on.
  virtual bool set(const std::string& name, const std::string& value, std::string& error) = 0;
  // Writes the settings named to the settings file; false with error set when it cannot.
  virtual bool save(const std::vector<std::string>& names, std::string& error) = 0;
  // The window's settings as they stand now.
  virtual const WindowOptions& window() const = 0;
};

class SettingsScreen : public Overlay {
 public:
  explicit SettingsScreen(SettingsAccess& access);
  bool handle(const OverlayKey& key) override;
  void draw(uint8_t* picture, const uint8_t* dac) const override;
  // The settings changed while it was open, in order, for the device to take up.
  const std::vector<std::string>& changed() const { return changed_; }

 private:
  void change(const SettingRow& row, const std::string& value);
  void step(const SettingRow& row, int by);

  SettingsAccess& access_;
  std::vector<SettingRow> rows_;
  size_t selected_ = 0;
  size_t top_ = 0;
  bool asking_ = false;  // a key's row waits for the key, the folder's row for text
  std::string typed_;
  std::string said_;  // a refusal or the file's trouble, on the bottom line
  std::vector<std::string> changed_;
};
