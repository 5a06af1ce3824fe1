/*
 * Builds an argv from the words and captures both output streams around start_host.
 */
#include "support/host_start.h"

#include <gtest/gtest.h>

#include "host/program/program.h"

StartResult start(std::vector<std::string> args) {
  args.insert(args.begin(), "rpg");
  // The pointers lead into the strings of args, which must not change until start_host returns.
  std::vector<char*> argv;
  for (std::string& arg : args) argv.push_back(arg.data());
  testing::internal::CaptureStdout();
  testing::internal::CaptureStderr();
  StartResult run;
  run.status = -1;
  run.started = start_host(int(argv.size()), argv.data(), &run.status);
  run.out = testing::internal::GetCapturedStdout();
  run.err = testing::internal::GetCapturedStderr();
  return run;
}
