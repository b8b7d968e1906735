/*
 * Tests both option handlers by capturing what they print. AnswerInfoOption answers only an exact
 * --help or --version anywhere in the arguments, while AnswerOptions treats any argument starting
 * with a dash as an option and lets the first one decide. Each case builds argv with the program
 * name first and traces the command line for failure messages.
 */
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
  // The first line names the program, the product and the version, followed by three fixed lines.
  const std::string version =
      "prog (Mavikline) 2.1\n"
      "Copyright (c) 2026 The Mavikline developers.\n"
      "Licence: MIT. This is free software: you are free to change and redistribute it.\n"
      "There is NO WARRANTY, to the extent permitted by law.\n";
  // -h, other cases, =value suffixes and shortened names are not answered, leaving them to the
  // program's own argument handling.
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

TEST(ProgramOptionsTest, EveryArgumentStartingWithADashIsAnOption) {
  struct Case {
    std::vector<std::string> args;  // after the program name
    std::optional<int> code;
    std::string out;
    std::string err;
  };
  // An unknown option goes to standard error with the usage line, which is the first line of the
  // help, and gives exit code 2.
  const std::string refused = "prog: unknown option '-x'\nUsage: prog [CONFIG]\n";
  // A lone '-' and '--HELP' also count as options and are refused, while -h and -? print the whole
  // help.
  const std::vector<Case> cases = {
      {{}, std::nullopt, "", ""},
      {{"C:\\MAVIK\\MAVIK.CFG"}, std::nullopt, "", ""},
      {{"/srv/bbs/mavik.cfg"}, std::nullopt, "", ""},
      {{"-h"}, 0, "Usage: prog [CONFIG]\nthe help\n", ""},
      {{"-?"}, 0, "Usage: prog [CONFIG]\nthe help\n", ""},
      {{"mavik.cfg", "--help"}, 0, "Usage: prog [CONFIG]\nthe help\n", ""},
      {{"--version"}, 0, "prog (Mavikline) 2.1\n", ""},
      {{"-x"}, 2, "", refused},
      {{"-x", "--help"}, 2, "", refused},  // the first one decides
      {{"--help", "-x"}, 0, "Usage: prog [CONFIG]\nthe help\n", ""},
      {{"-"}, 2, "", "prog: unknown option '-'\nUsage: prog [CONFIG]\n"},
      {{"--HELP"}, 2, "", "prog: unknown option '--HELP'\nUsage: prog [CONFIG]\n"},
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
    testing::internal::CaptureStderr();
    const std::optional<int> code =
        AnswerOptions(static_cast<int>(argv.size()), argv.data(), "prog", "Usage: prog [CONFIG]\nthe help\n");
    const std::string out = testing::internal::GetCapturedStdout();
    EXPECT_EQ(testing::internal::GetCapturedStderr(), c.err);
    // The version text goes on after its first line; that line says enough here.
    EXPECT_EQ(c.args == std::vector<std::string>{"--version"} ? out.substr(0, out.find('\n') + 1) : out, c.out);
    EXPECT_EQ(code, c.code);
  }
}

}  // namespace
}  // namespace common
