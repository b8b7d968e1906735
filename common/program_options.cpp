// --help and --version, answered before a program touches anything else.
#include "common/program_options.h"

#include <cstdio>
#include <string>
#include <string_view>

#include "common/messages.h"

namespace common {

namespace {

std::string VersionText(std::string_view program) {
  std::string text;
  text.append(program).append(" (Mavikline) ").append(kVersion).append("\n");
  text += "Copyright (c) 2026 The Mavikline developers.\n";
  text += "Licence: MIT. This is free software: you are free to change and redistribute it.\n";
  text += "There is NO WARRANTY, to the extent permitted by law.\n";
  return text;
}

// 0, or 1 when the stream cannot take the text.
int Print(std::FILE* stream, const std::string& text) {
  const bool written = std::fwrite(text.data(), 1, text.size(), stream) == text.size();
  return std::fflush(stream) == 0 && written ? 0 : 1;
}

}  // namespace

std::optional<int> AnswerInfoOption(int argc, const char* const* argv, std::string_view program, std::string_view helpText) {
  for (int i = 1; i < argc; ++i) {
    const std::string_view argument = argv[i];
    if (argument == "--help") return Print(stdout, std::string(helpText));
    if (argument == "--version") return Print(stdout, VersionText(program));
  }
  return std::nullopt;
}

std::optional<int> AnswerOptions(int argc, const char* const* argv, std::string_view program, std::string_view helpText) {
  for (int i = 1; i < argc; ++i) {
    const std::string_view argument = argv[i];
    if (argument.empty() || argument.front() != '-') continue;
    if (argument == "--help" || argument == "-h" || argument == "-?") return Print(stdout, std::string(helpText));
    if (argument == "--version") return Print(stdout, VersionText(program));
    std::string text(program);
    text.append(": unknown option '").append(argument).append("'\n");
    text.append(helpText.substr(0, helpText.find('\n'))).append("\n");
    Print(stderr, text);
    return 2;
  }
  return std::nullopt;
}

}  // namespace common
