// --help and --version, answered before a program touches anything else.
#include "common/program_options.h"

#include <cstdio>
#include <string>
#include <string_view>

#include "common/messages.h"

namespace common {

std::optional<int> AnswerInfoOption(int argc, const char* const* argv, std::string_view program, std::string_view helpText) {
  // Scans from argv[1] onward; arguments that are neither option are skipped, so a path or unknown
  // option before --help does not stop the scan.
  for (int i = 1; i < argc; ++i) {
    const std::string_view argument = argv[i];
    std::string text;
    if (argument == "--help") {
      text = helpText;
    } else if (argument == "--version") {
      text.append(program).append(" (Mavikline) ").append(kVersion).append("\n");
      text += "Copyright (c) 2026 The Mavikline developers.\n";
      text += "Licence: MIT. This is free software: you are free to change and redistribute it.\n";
      text += "There is NO WARRANTY, to the extent permitted by law.\n";
    } else {
      continue;
    }
    const bool written = std::fwrite(text.data(), 1, text.size(), stdout) == text.size();
    // Returns 1 when the write was short or the flush failed, so an unwritable standard output is
    // not reported as success.
    return std::fflush(stdout) == 0 && written ? 0 : 1;
  }
  return std::nullopt;
}

}  // namespace common
