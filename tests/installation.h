// A RemoteAccess installation in a temporary directory for end-to-end runs of
// mavik: drive C: is <tmp>/c, with FILES.RA in C:\RA and MAVIK.CFG in
// C:\MAVIK, where the program runs.
#pragma once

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

}  // namespace fixtures
