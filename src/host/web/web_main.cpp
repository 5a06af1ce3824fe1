// The page's entry: the page calls it with its address's parameters and the data folder it
// filled, and hears of the end of the run, with its status, through Module.page.ended.
#include <emscripten.h>

#include <string>
#include <vector>

#include "host/program/options.h"
#include "host/program/program.h"
#include "host/web/page_address.h"
#include "host/web/web_text.h"
#include "platform/exit_status.h"
#include "platform/report.h"

namespace {

constexpr const char* RECORDING_PATH = "/recording.keys";

// clang-format off
EM_JS(void, page_ended, (int status, const char* recording), {
  Module.page.ended(status, UTF8ToString(recording));
});
// clang-format on

int play(const std::string& query, const std::string& data_folder) {
  std::vector<std::string> words = {"rpg", "--data", data_folder};
  try {
    std::vector<std::string> page_words = page_arguments(query, RECORDING_PATH);
    words.insert(words.end(), page_words.begin(), page_words.end());
  } catch (const UsageError& error) {
    report_error(error.message);
    return EXIT_USAGE;
  }
  std::vector<char*> argv;
  for (std::string& word : words) argv.push_back(word.data());
  return run_program(int(argv.size()), argv.data());
}

}  // namespace

// argv[1]: the address's parameters without the '?'; argv[2]: the data folder.
int main(int argc, char** argv) {
  std::string query = argc > 1 ? argv[1] : "";
  std::string data_folder = argc > 2 ? argv[2] : "/data";
  start_page_text();
  int status = play(query, data_folder);
  page_ended(status, RECORDING_PATH);
  return status;
}
