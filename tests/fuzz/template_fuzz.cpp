// libFuzzer target for template line evaluation. Not part of the CMake build;
// build and run by hand:
//   clang++ -std=c++20 -g -O1 -fsanitize=fuzzer,address,undefined -I. tests/fuzz/template_fuzz.cpp common/template.cpp -o /tmp/template_fuzz
//   /tmp/template_fuzz -max_total_time=60
// The input is the template line, then a NUL, then the thirteen values
// separated by NULs (missing values are empty).
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>

#include "common/template.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  std::string_view input(reinterpret_cast<const char*>(data), size);
  auto next = [&input]() {
    const std::size_t end = input.find('\0');
    std::string_view field = input.substr(0, end);
    input = end == std::string_view::npos ? std::string_view() : input.substr(end + 1);
    return std::string(field);
  };

  std::string line = next();
  // Lines come as read from a text file: at most 255 characters, a newline
  // only at the end.
  if (line.size() > 255) line.resize(255);
  const std::size_t newline = line.find('\n');
  if (newline != std::string::npos) line.resize(newline + 1);

  common::TemplateContext context;
  for (std::string* value :
       {&context.faName, &context.fa, &context.mavik, &context.cnt, &context.bytc, &context.byt,
        &context.bbs, &context.dtl, &context.dt, &context.tmm, &context.tm, &context.lv,
        &context.sysop}) {
    *value = next();
  }

  const std::string result = common::EvaluateTemplateLine(line, context);
  if (result.size() != common::kHeaderLineWidth) std::abort();
  const bool headerLine = line.empty() || line[0] == ' ' || line[0] == '-' || line[0] == '\n';
  if (headerLine && result[0] != ' ' && result[0] != '-') std::abort();
  return 0;
}
