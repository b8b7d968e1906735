// The options of the programs, answered before anything else is touched:
// --help and --version for every program, and for those that take only a
// path, the rule that an argument starting with '-' is never that path.
#pragma once

#include <optional>
#include <string_view>

namespace common {

/// When an argument is exactly "--help" or "--version" (the first such one
/// counts), prints `helpText` or the version lines of `program` to standard
/// output and returns the exit code (0, or 1 when standard output cannot be
/// written). nullopt when neither is given: the arguments mean what they
/// always meant.
std::optional<int> AnswerInfoOption(int argc, const char* const* argv, std::string_view program, std::string_view helpText);

/// For the programs whose only argument is a path: every argument starting
/// with '-' is an option, never a file name. The first one decides: --help,
/// -h and -? print `helpText`, --version the version lines (exit 0, or 1
/// when standard output cannot be written); any other is "unknown option"
/// with the usage line (the help's first line) on standard error, exit 2.
/// nullopt when no argument starts with '-'.
std::optional<int> AnswerOptions(int argc, const char* const* argv, std::string_view program, std::string_view helpText);

}  // namespace common
