#include "common/program_options.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

namespace common {
namespace {

TEST(ProgramOptionsTest, OnlyTheExactLongOptionsAreAnswered) {
  struct Case {
    std::vector<std::string> args;  // after the program name
    std::optional<int> code;
    std::string out;
  };
  const std::string version =
      "prog (Mavikline) 2.1\n"
      "Copyright (c) 2026 The Mavikline developers.\n"
      "Licence: MIT. This is free software: you are free to change and redistribute it.\n"
      "There is NO WARRANTY, to the extent permitted by law.\n";
  const std::vector<Case> cases = {
      {{}, std::nullopt, ""},
      {{"--help"}, 0, "the help\n"},
      {{"--version"}, 0, version},
      {{"C:\\MAVIK\\MAVIK.CFG", "-2", "--help"}, 0, "the help\n"},
      {{"--version", "--help"}, 0, version},  // the first one counts
      {{"--help", "--version"}, 0, "the help\n"},
      {{"-h"}, std::nullopt, ""},
      {{"--HELP"}, std::nullopt, ""},
      {{"--help=yes"}, std::nullopt, ""},
      {{"--versio"}, std::nullopt, ""},
      {{"-v", "/2", "mavik.cfg"}, std::nullopt, ""},
  };
  for (const Case& c : cases) {
    std::vector<const char*> argv = {"prog"};
    std::string shown = "prog";
    for (const std::string& arg : c.args) {
      argv.push_back(arg.c_str());
      shown += " " + arg;
    }
    SCOPED_TRACE(shown);
    testing::internal::CaptureStdout();
    const std::optional<int> code = AnswerInfoOption(static_cast<int>(argv.size()), argv.data(), "prog", "the help\n");
    EXPECT_EQ(testing::internal::GetCapturedStdout(), c.out);
    EXPECT_EQ(code, c.code);
  }
}

}  // namespace
}  // namespace common
