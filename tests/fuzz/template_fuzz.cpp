// Template line evaluation on any line and values. Oracles: every result is
// exactly 78 characters, holds no byte that ends a text line, keeps a header
// line's first column, and a line without variables is its own text (cut or
// padded) with such bytes blanked.
//
// Input: the template line, then a NUL, then the thirteen values separated by
// NULs (missing values are empty).
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "common/template.h"
#include "fuzz_support.h"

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
  fuzz::Expect(result.size() == common::kHeaderLineWidth, "not 78 characters", result);
  for (const char c : result) {
    fuzz::Expect(c != '\n' && c != '\r' && c != '\x1A' && c != '\0', "a byte that ends a line", result);
  }
  const bool headerLine = line.empty() || line[0] == ' ' || line[0] == '-' || line[0] == '\n';
  if (headerLine) fuzz::Expect(result[0] == ' ' || result[0] == '-', "column 1 lost", result);
  if (line.find('@') == std::string::npos) {
    std::string expected = line;
    if (!expected.empty() && expected.back() == '\n') expected.pop_back();
    expected.resize(common::kHeaderLineWidth, ' ');
    for (char& c : expected) {
      if (c == '\r' || c == '\x1A') c = ' ';
    }
    fuzz::Expect(result == expected, "plain text changed", result);
  }
  return 0;
}
