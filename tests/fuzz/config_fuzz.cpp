// The generator's MAVIK.CFG reader on any file. Oracle: the run stops with an
// error exactly when a line breaks a rule (version, lengths of the names and
// the missing files text) or the file ends before its 16th line; otherwise every setting is its line as a DOS text
// reader sees it (CR dropped, nothing after a Ctrl-Z, cut to 255 characters),
// and the texts that go into outputs are one line each.
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "common/config.h"
#include "fuzz_support.h"
#include "platform/process.h"

namespace {

class Reporter : public common::ProblemReporter {
 public:
  void Warning(const std::vector<common::ProblemLine>&) override {}
  [[noreturn]] void Error(const std::vector<common::ProblemLine>&) override { platform::EndRun(2); }
};

// The file's lines as read: whole physical lines, cut to their limit; a line
// past the end is missing.
std::vector<std::optional<std::string>> ModelLines(std::string_view bytes) {
  std::vector<std::optional<std::string>> lines;
  std::string line;
  bool open = false;
  for (const char c : bytes) {
    if (c == '\x1A') break;
    if (c == '\r') continue;
    if (c == '\n') {
      lines.emplace_back(line);
      line.clear();
      open = false;
      continue;
    }
    line += c;
    open = true;
  }
  if (open) lines.emplace_back(line);
  if (lines.size() > 16) lines.resize(16);
  while (lines.size() < 16) lines.emplace_back(std::nullopt);
  for (std::size_t i = 0; i < lines.size(); ++i) {
    if (lines[i] && lines[i]->size() > (i == 6 ? 699u : 255u)) lines[i]->resize(i == 6 ? 699 : 255);
  }
  return lines;
}

bool OneLine(const std::string& value) {
  for (const char c : value) {
    if (c == '\n' || c == '\r' || c == '\x1A' || c == '\0') return false;
  }
  return true;
}

// The value with every line-ending byte blanked, written out for the oracle.
std::string Blanked(std::string value) {
  for (char& c : value) {
    if (c == '\0') c = ' ';
  }
  return value;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string bytes(reinterpret_cast<const char*>(data), size);
  const std::string path = fuzz::ScratchDir() + "/MAVIK.CFG";
  fuzz::WriteFile(path, bytes);
  const auto lines = ModelLines(bytes);

  const auto tooLong = [&lines](int number, std::size_t limit) {
    return lines[static_cast<std::size_t>(number - 1)] && lines[static_cast<std::size_t>(number - 1)]->size() > limit;
  };
  const bool errorExpected = (lines[0] && *lines[0] != "2.1") || !lines[15] || tooLong(2, 35) || tooLong(3, 30) ||
                             tooLong(6, 10);

  common::Config config;
  const int exitCode = platform::RunMain([&] {
    Reporter reporter;
    config = common::ReadConfig(path, reporter);
  });
  fuzz::Expect(exitCode == (errorExpected ? 2 : 0), errorExpected ? "a bad setting was taken" : "a sound file was refused",
               bytes);
  if (errorExpected) return 0;

  const auto text = [&lines](int number) { return lines[static_cast<std::size_t>(number - 1)].value_or(""); };
  fuzz::Expect(config.sysopName == Blanked(text(2)), "sysop name", config.sysopName);
  fuzz::Expect(config.bbsName == Blanked(text(3)), "BBS name", config.bbsName);
  fuzz::Expect(config.missingFilesString == Blanked(text(6)), "missing files text", config.missingFilesString);
  for (const std::string* value : {&config.sysopName, &config.bbsName, &config.missingFilesString}) {
    fuzz::Expect(OneLine(*value), "a value for the outputs is not one line", *value);
  }
  fuzz::Expect(config.raDirectory == text(4), "RA directory", config.raDirectory);
  fuzz::Expect(config.keepBackupFiles == (text(8) == "1"), "keep backup files");
  const int style = !lines[8] ? 0 : text(9) == "1" ? 1 : text(9) == "2" ? 2 : 3;
  fuzz::Expect(config.headerStyle == style, "header style", text(9));
  fuzz::Expect(config.headerLineCount == (lines[8] ? 9 : 0), "header lines");
  fuzz::Expect(config.asciiBulletinPath == text(11), "ASCII bulletin path");
  fuzz::Expect(config.ansiBulletinPath == text(12), "ANSI bulletin path");
  fuzz::Expect(config.masterFilelistPath == text(13), "master file list path");
  fuzz::Expect(config.topFilePath == text(14), "top file path");
  fuzz::Expect(config.newFileCutoff.has_value() == !text(15).empty(), "new file cutoff");
  fuzz::Expect(config.wrapDescriptions == (text(16) == "1"), "wrap descriptions");
  return 0;
}
