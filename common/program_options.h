// The two options every program takes besides its own arguments: --help and
// --version, answered on standard output before anything else is touched.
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

}  // namespace common
