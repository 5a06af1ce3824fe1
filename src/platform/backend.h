// What a backend (SDL2 window, headless) provides to the platform layer, and what the shared
// key feed provides to backends. Only platform/ includes this.
#pragma once
#include <cstdint>
#include <string>

class Backend {
 public:
  virtual ~Backend() = default;
  virtual void set_mode(int mode) = 0;
  // A counted present of the display memory through the DAC registers (768 6-bit values).
  virtual void present(const uint8_t* frame, const uint8_t* dac) = 0;
  // Shows the display memory now, outside the count of presents.
  virtual void refresh(const uint8_t* frame, const uint8_t* dac) = 0;
  // A poll: collect what the machine has (window events, live keys) and hand live key bytes
  // to key_feed().live_key(). The feed's own due events are let in by the caller afterwards.
  virtual void poll() = 0;
  // Block until something arrives or timeout_ms passes (window); headless returns at once.
  virtual void wait_for_event(int timeout_ms) = 0;
  virtual int64_t now_ms() = 0;
  virtual void delay(unsigned ms) = 0;
};

// The active backend; the headless one until the front end installs another.
Backend& backend();
void install_backend(Backend* b);

// The command line as the front end read it; the window backend takes its own choices from it.
struct PlatformOptions {
  std::string data_folder = ".";
  long seed = -1;             // -1: seed from the calendar time
  std::string input_file;     // --input: scripted key events
  std::string record_file;    // --record
  std::string replay_file;    // --replay
  long max_presents = -1;     // --max-presents
  std::string frames_dir;     // --frames (headless)
  std::string shot_list;      // --shot N,M,... (headless)
  bool hash_frames = false;   // --hash (headless)
  bool headless = false;      // --headless
  int scale = 0;              // --scale N, 0: largest that fits
  bool aspect = false;        // --aspect
  bool fullscreen = false;    // --fullscreen
};
