/*
 * Runs the sources side of live play on a computer: it builds the data with rpgkit, watches the
 * sources folder through inotify and reads typed lines without waiting. set_live_sources comes
 * first, since both the build and the watch use the folders it stores. watch_live_sources then
 * opens watch_fd, and while that is -1 neither changes nor typed lines are reported.
 * stop_live_sources puts this state back for another start.
 */
#include <fcntl.h>
#include <poll.h>
#include <spawn.h>
#include <sys/inotify.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <cstring>
#include <filesystem>
#include <map>
#include <vector>

#include "host/live/live_sources.h"

extern char** environ;

namespace fs = std::filesystem;

namespace {

// An editor's save is a few writes within milliseconds; a build waits for this much quiet.
constexpr int64_t QUIET_MS = 30;
// Covers saves written in place (close after write) as well as those written to another file and
// renamed over the old one (moved to).
constexpr uint32_t WATCHED = IN_CLOSE_WRITE | IN_MOVED_TO | IN_CREATE | IN_DELETE | IN_MOVED_FROM;

std::string sources_folder, data_folder, rpgkit_program;
int watch_fd = -1;
std::map<int, fs::path> watched;  // by watch descriptor
// When the last change was read, or -1 when no change is waiting to be reported.
int64_t changed_at_ms = -1;
std::string typed;  // what came from the terminal after its last whole line

int64_t monotonic_ms() {
  return std::chrono::duration_cast<std::chrono::milliseconds>(
             std::chrono::steady_clock::now().time_since_epoch())
      .count();
}

// inotify watches one folder, not those below it, so each folder needs its own call. The
// descriptor is kept because events carry only that and a bare name.
void watch_folder(const fs::path& folder) {
  const int descriptor = inotify_add_watch(watch_fd, folder.c_str(), WATCHED);
  if (descriptor >= 0) watched[descriptor] = folder;
}

// A game started in the background of a shell (rpg --sources DIR &) would be stopped by the
// terminal the moment it read what was typed there for the shell.
bool terminal_is_ours() {
  // tcgetpgrp gives -1 when standard input is no terminal, such as a pipe; reading cannot stop the
  // game then, so it is allowed.
  const pid_t foreground = tcgetpgrp(STDIN_FILENO);
  return foreground < 0 || foreground == getpgrp();
}

}  // namespace

void set_live_sources(const std::string& sources, const std::string& data,
                      const std::string& rpgkit) {
  sources_folder = sources;
  data_folder = data;
  rpgkit_program = rpgkit;
}

bool live_sources_set() { return !sources_folder.empty(); }
const std::string& live_sources_folder() { return sources_folder; }

// Looks beside the running program, then in the tools folder next to the program's own folder;
// failing both, the bare name leaves the search to PATH, through posix_spawnp.
std::string rpgkit_beside_program() {
  std::error_code error;
  const fs::path beside = fs::read_symlink("/proc/self/exe", error).parent_path() / "rpgkit";
  if (!error && fs::exists(beside, error)) return beside.string();
  // The build keeps it in tools/ beside the program.
  const fs::path built = beside.parent_path() / "tools" / "rpgkit";
  if (fs::exists(built, error)) return built.string();
  return "rpgkit";
}

// Blocks until rpgkit has ended. Both its output streams go into one pipe, so messages holds them
// in the order they were written.
SourceBuild build_live_sources() {
  SourceBuild build;
  int pipe_ends[2];
  if (pipe(pipe_ends) != 0) {
    build.messages = std::string("cannot run rpgkit: ") + std::strerror(errno);
    return build;
  }
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_adddup2(&actions, pipe_ends[1], STDERR_FILENO);
  posix_spawn_file_actions_adddup2(&actions, pipe_ends[1], STDOUT_FILENO);
  posix_spawn_file_actions_addclose(&actions, pipe_ends[0]);
  std::vector<std::string> words = {rpgkit_program, "build", sources_folder, "-o", data_folder};
  std::vector<char*> argv;
  // argv points into the strings of words, so words must stay unchanged until the spawn is done.
  for (std::string& word : words) argv.push_back(word.data());
  argv.push_back(nullptr);
  pid_t child = 0;
  const int spawned =
      posix_spawnp(&child, rpgkit_program.c_str(), &actions, nullptr, argv.data(), environ);
  posix_spawn_file_actions_destroy(&actions);
  // The parent's copy of the writing end has to go, or the read loop below would never see the end
  // of the output.
  close(pipe_ends[1]);
  if (spawned != 0) {
    close(pipe_ends[0]);
    build.messages = rpgkit_program + ": cannot run rpgkit (" + std::strerror(spawned) + ")";
    return build;
  }
  char buffer[4096];
  // Reads to the end before waiting for the child: a child with more to say than the pipe holds
  // would otherwise block on writing while the parent waited for it.
  for (ssize_t got; (got = read(pipe_ends[0], buffer, sizeof buffer)) != 0;) {
    if (got < 0 && errno == EINTR) continue;
    if (got < 0) break;
    build.messages.append(buffer, size_t(got));
  }
  close(pipe_ends[0]);
  int status = 0;
  while (waitpid(child, &status, 0) < 0 && errno == EINTR) {
  }
  // A child ended by a signal counts as failed, as does any exit status but 0.
  build.ok = WIFEXITED(status) && WEXITSTATUS(status) == 0;
  return build;
}

bool watch_live_sources(std::string& error) {
  watch_fd = inotify_init1(IN_NONBLOCK | IN_CLOEXEC);
  if (watch_fd < 0) {
    error = std::string("cannot watch the sources: ") + std::strerror(errno);
    return false;
  }
  watch_folder(sources_folder);
  std::error_code ignored;
  for (const fs::directory_entry& entry :
       fs::recursive_directory_iterator(sources_folder, ignored)) {
    if (entry.is_directory(ignored)) watch_folder(entry.path());
  }
  return true;
}

// Call it at every poll: it empties the queue and reports a burst of changes once, after the quiet
// time. With events read at 1000 and 1020 ms, a call at 1040 gives false (20 ms of quiet) and one
// at 1050 gives true; the next gives false again.
bool live_sources_changed() {
  if (watch_fd < 0) return false;
  alignas(inotify_event) char buffer[8192];
  // The descriptor does not block, so read fails and ends the loop once the queue is empty.
  for (ssize_t got; (got = read(watch_fd, buffer, sizeof buffer)) > 0;) {
    for (ssize_t at = 0; at < got;) {
      const auto* event = reinterpret_cast<const inotify_event*>(buffer + at);
      // A new folder (maps/ made after the start) is watched from now on.
      if ((event->mask & IN_ISDIR) && (event->mask & (IN_CREATE | IN_MOVED_TO)) && event->len)
        watch_folder(watched[event->wd] / event->name);
      // Events vary in length: a fixed head, then len bytes of name with its padding.
      at += ssize_t(sizeof(inotify_event)) + ssize_t(event->len);
    }
    changed_at_ms = monotonic_ms();
  }
  if (changed_at_ms < 0 || monotonic_ms() - changed_at_ms < QUIET_MS) return false;
  changed_at_ms = -1;
  return true;
}

void stop_live_sources() {
  if (watch_fd >= 0) close(watch_fd);
  watch_fd = -1;
  watched.clear();
  changed_at_ms = -1;
  typed.clear();
  sources_folder.clear();
}

// Gives one whole line a call, without its newline. Part of a line, say "relo", stays in typed
// until the rest comes.
bool take_terminal_line(std::string& line) {
  if (watch_fd < 0) return false;
  pollfd terminal = {STDIN_FILENO, POLLIN, 0};
  // Reads only when no whole line is left over, and polls with a timeout of 0, so the game loop is
  // never held up here.
  if (typed.find('\n') == std::string::npos && terminal_is_ours() && poll(&terminal, 1, 0) == 1 &&
      (terminal.revents & POLLIN)) {
    char buffer[512];
    const ssize_t got = read(STDIN_FILENO, buffer, sizeof buffer);
    if (got > 0) typed.append(buffer, size_t(got));
  }
  const size_t end = typed.find('\n');
  if (end == std::string::npos) return false;
  line = typed.substr(0, end);
  typed.erase(0, end + 1);
  return true;
}
