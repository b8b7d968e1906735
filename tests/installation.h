// A RemoteAccess installation in a temporary directory for end-to-end runs of
// mavik: drive C: is <tmp>/c, with FILES.RA in C:\RA and MAVIK.CFG in
// C:\MAVIK, where the program runs.
#pragma once

#include <gtest/gtest.h>

#include <sstream>
#include <string>
#include <vector>

#include "fixtures/fixtures.h"

namespace fixtures {

/// The date and time every run sees unless a test says otherwise.
inline constexpr const char* kRunTime = "2026-12-12 14:05:00";
/// The log heading of a run at kRunTime.
inline constexpr const char* kRunLogHeading = "\r\n*** 12-12-26  02:05 PM ***\r\n";

struct Installation {
  TempDir dir;
  MavikCfg cfg;
  FilesRaWriter filesRa;

  Installation() {
    dir.MakeDir("c/RA");
    dir.MakeDir("c/MAVIK");
  }

  /// Writes FILES.RA and MAVIK.CFG.
  void Write() const {
    filesRa.Write(dir.Path("c/RA/FILES.RA"));
    cfg.Write(dir.Path("c/MAVIK/MAVIK.CFG"));
  }

  /// An area directory C:\<name> with a list (raw bytes) and real files.
  void AddArea(const std::string& name, const std::string& directory, const std::string& list,
               const std::vector<AreaFile>& files = {}, std::uint16_t level = 0) {
    filesRa.Add(FilesRaRecord::Area(name, "C:\\" + directory, level));
    dir.MakeDir("c/" + directory);
    dir.WriteFile("c/" + directory + "/FILES.BBS", list);
    MakeAreaFiles(dir.Path("c/" + directory), files);
  }

  /// mavik run in C:\MAVIK with the drive map, no colour and the pinned clock.
  Runner Mavik(const std::string& when = kRunTime) const {
    Runner runner(BinaryPath("mavik"));
    runner.WorkingDir(dir.Path("c/MAVIK")).Drives("C=" + dir.Path("c")).NoColor().FakeTime(when);
    return runner;
  }

  /// MAVIK.ERR as it stands, "" when there is none.
  std::string Log() const { return dir.Exists("c/MAVIK/mavik.err") ? dir.ReadFile("c/MAVIK/mavik.err") : ""; }
};

/// The programs this build has, for the tests that cover every one.
inline std::vector<std::string> Programs() {
  std::vector<std::string> programs;
  std::istringstream list(MAVIK_PROGRAMS);
  for (std::string program; std::getline(list, program, ',');) programs.push_back(program);
  return programs;
}

/// The lines of a text, split at "\n".
inline std::vector<std::string> SplitLines(const std::string& text) {
  std::vector<std::string> lines;
  std::size_t start = 0;
  while (start < text.size()) {
    const std::size_t end = text.find('\n', start);
    lines.push_back(text.substr(start, end == std::string::npos ? std::string::npos : end - start));
    if (end == std::string::npos) break;
    start = end + 1;
  }
  return lines;
}

inline const std::string kSpaces78(78, ' ');

// A header line: `text` placed at `index` over 78 spaces (grown if needed).
inline std::string At(std::string line, std::size_t index, const std::string& text) {
  if (line.size() < index + text.size()) line.resize(index + text.size(), ' ');
  line.replace(index, text.size(), text);
  return line;
}

// The nine standard header lines as the sysop's callers see them, built from
// the layout rather than from the program's code.
inline std::string StandardHeader(bool extended, const std::string& bbs, const std::string& area, int files,
                           const std::string& bytes, const std::string& level, const std::string& date,
                           const std::string& time) {
  const std::string eq = extended ? "\xCD" : "=";
  const std::string dash = extended ? "\xC4" : "-";
  auto rule = [](const std::string& c) {
    std::string line = " ";
    for (int i = 0; i < 77; ++i) line += c;
    return line;
  };
  std::string title = At(At(kSpaces78, 1, "\xFF"), 39 - bbs.size() / 2, bbs);
  std::string areaLine = At(At(At(kSpaces78, 1, "\xFF"), 39 - area.size() / 2, area), 63, "Mavikline v2.1");
  std::string filesLine = At(At(At(At(kSpaces78, 7, "Number of Files:"), 35 - std::to_string(files).size(),
                                   std::to_string(files)),
                                44, "Last update:   " + date + "  " + time),
                             0, " ");
  std::string bytesLine =
      At(At(At(At(kSpaces78, 7, "Number of Bytes:"), 35 - bytes.size(), bytes), 44, "Access level:"),
         67 - level.size(), level);
  std::string columns = rule(dash);
  std::string heading = "  File Name |  Size |  Date   |D/L| File Description" + std::string(26, ' ');
  std::string closing = rule(eq);
  if (extended) {
    for (const std::size_t i : {12u, 20u, 30u, 34u}) {
      columns[i] = '\xC2';
      heading[i] = '\xB3';
      closing[i] = '\xCF';
    }
  }
  const std::string lines[] = {rule(eq), title, areaLine, rule(dash), filesLine, bytesLine, columns, heading, closing};
  std::string header;
  for (const std::string& line : lines) {
    EXPECT_EQ(line.size(), 78u) << Printable(line);
    header += line + (&line == &lines[8] ? "\xFF\r\n" : "\r\n");
  }
  return header;
}

}  // namespace fixtures
