// The walk over FILES.RA on any FILES.RA, over a small installation on disk,
// and the start-up check that keeps the outputs off the inputs. Oracles: the
// walk hands over each area at most once, in order, never an excluded or
// unused one nor one whose record the file ends inside, with its name as one
// line of text and a list that exists where the path rules put it (a stale
// backup gone); and when the check lets an output through, no area the walk
// hands over has that output or the temporary file it is written under as
// its list, backup or temporary list.
//
// Input: a flags byte (alternate list directory on, backups kept, which
// output path to try), an excluded area number, then FILES.RA's bytes.
#include <sys/stat.h>

#include <array>
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "common/area_walk.h"
#include "common/list_rewrite.h"
#include "fuzz_support.h"
#include "generator/output_guard.h"
#include "generator/outputs.h"
#include "generator/run_state.h"
#include "platform/dos_files.h"
#include "platform/process.h"

namespace {

class Reporter : public common::ProblemReporter {
 public:
  void Warning(const std::vector<common::ProblemLine>&) override {}
  [[noreturn]] void Error(const std::vector<common::ProblemLine>&) override { platform::EndRun(2); }
};

// Output paths to try against the installation: lists, backups and temporary
// lists in several spellings, and paths of their own.
constexpr std::array<const char*, 18> kOutputPaths = {
    "C:\\A\\FILES.BBS",     // 0
    "c:\\a\\files.bbs",     // 1
    "\\B\\FILES.BAK",       // 2
    "C:\\B\\files.$$$",     // 3
    "C:\\ALT\\FILES.3",     // 4
    "C:\\ALT\\files7.bak",  // 5
    "C:\\ALT\\FILES.9",     // 6
    "C:\\EMPTY\\FILES.BBS", // 7
    "C:\\MAVIK\\ALL.TXT",   // 8
    "C:\\MAVIK\\LINK.TXT",  // 9: a second name of C:\A\FILES.BBS
    "C:\\MAVIK\\SYM.TXT",   // 10: a symbolic link to C:\B\FILES.BBS
    "C:\\A\\ALL.TXT",       // 11
    "C:\\NOWHERE\\X.TXT",   // 12
    "C:\\A\\files.$$$",     // 13
    "C:\\ALT\\FILES3.$$$",  // 14
    "C:\\ALT\\files.12",    // 15
    "C:\\B\\files.$$x",     // 16: written as C:\B\files.$$$
    "C:\\ALT\\FILES3.$$1",  // 17: written as C:\ALT\FILES3.$$$
};
static_assert(kOutputPaths.size() == 18);

std::string Root() { return fuzz::ScratchDir() + "/c"; }

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  fuzz::SilenceStdout();
  const std::string root = Root();
  for (const char* sub : {"", "/RA", "/MAVIK", "/A", "/B", "/ALT", "/EMPTY", "/A/SUB"}) {
    mkdir((root + sub).c_str(), 0755);
  }
  fuzz::WriteFile(root + "/A/FILES.BBS", "ONE.ZIP  one\r\n");
  fuzz::WriteFile(root + "/B/files.bbs", "TWO.ZIP  two\r\n");
  fuzz::WriteFile(root + "/ALT/files.3", "THREE.ZIP  three\r\n");
  fuzz::WriteFile(root + "/ALT/FILES.12", "TWELVE.ZIP\r\n");
  fuzz::WriteFile(root + "/RA/FILES.RA", "");
  link((root + "/A/FILES.BBS").c_str(), (root + "/MAVIK/LINK.TXT").c_str());
  symlink((root + "/B/files.bbs").c_str(), (root + "/MAVIK/SYM.TXT").c_str());
  setenv("MAVIK_DRIVES", ("C=" + root).c_str(), 1);
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (size < 2) return 0;
  const unsigned flags = data[0];
  const std::string_view filesRa(reinterpret_cast<const char*>(data + 2), size - 2);
  const std::string root = Root();
  // Stale backups, which the walk deletes, come back for every input.
  fuzz::WriteFile(root + "/B/FILES.BAK", "old\r\n");
  fuzz::WriteFile(root + "/ALT/files7.bak", "old\r\n");

  common::AreaWalkSettings settings;
  settings.raDirectory = "C:\\RA";
  settings.altFileListPath = (flags & 1) != 0 ? "C:\\ALT" : "";
  settings.keepBackupFiles = (flags & 2) != 0;
  settings.excludedAreas[0] = static_cast<std::int16_t>(data[1]);
  const std::string outputPath = kOutputPaths[(flags >> 2) % kOutputPaths.size()];

  // The start-up check, as the generator makes it with this output.
  bool refused = false;
  {
    generator::GeneratorRun run;
    run.screen = platform::OpenHeadlessScreen(25);
    run.configPath = root + "/MAVIK/MAVIK.CFG";
    run.config.raDirectory = settings.raDirectory;
    run.config.altFileListPath = settings.altFileListPath;
    run.config.excludedAreas = settings.excludedAreas;
    run.config.masterFilelistPath = outputPath;
    refused = platform::RunMain([&run, filesRa] { generator::RefuseOutputsOverInputs(run, filesRa); }) == 2;
  }
  std::vector<platform::FileIdentity> outputs;
  for (const std::string& path : {outputPath, generator::TemporaryOutputPath(outputPath)}) {
    const auto host = platform::ResolvePath(path);
    if (const auto identity = host ? platform::IdentifyFile(*host) : std::nullopt) outputs.push_back(*identity);
  }

  common::CurrentArea area;
  int lastNumber = 0;
  const int exitCode = platform::RunMain([&] {
    Reporter reporter;
    const std::string_view whole = common::WholeRecords(filesRa, reporter);
    common::WalkAreas(whole, settings, reporter, area, [&] {
      fuzz::Expect(filesRa.size() >= 126u * static_cast<std::size_t>(area.areaNumber), "a cut record was handed over");
      fuzz::Expect(area.areaNumber > lastNumber && area.areaNumber <= 200, "areas out of order");
      lastNumber = area.areaNumber;
      fuzz::Expect(area.areaNumber != settings.excludedAreas[0], "an excluded area was handed over");
      const common::AreaRecord record = common::ReadAreaRecord(filesRa, area.areaNumber);
      fuzz::Expect(!record.name.empty(), "an unused area was handed over");
      fuzz::Expect(area.areaName.size() == record.name.size(), "the name changed its length", area.areaName);
      for (std::size_t i = 0; i < record.name.size(); ++i) {
        const char c = record.name[i];
        const bool breaks = c == '\n' || c == '\r' || c == '\x1A' || c == '\0';
        fuzz::Expect(area.areaName[i] == (breaks ? ' ' : c), "the name is not one line of its own bytes",
                     area.areaName);
      }
      fuzz::Expect(platform::FileExists(area.listPath), "a list that does not exist", area.listPath);
      fuzz::Expect(!platform::FileExists(area.backupPath), "a stale backup was left", area.backupPath);
      const std::string alt = common::AltListPlace("C:\\ALT", area.areaNumber).listPath;
      if (!settings.altFileListPath.empty() && platform::FileExists(alt)) {
        fuzz::Expect(area.listPath == alt, "the alternate list was passed over", area.listPath);
      }
      if (!refused) {
        for (const std::string& path :
             {area.listPath, area.backupPath, common::TemporaryListPath(area.backupPath)}) {
          const auto host = platform::ResolvePath(path);
          const auto identity = host ? platform::IdentifyFile(*host) : std::nullopt;
          for (const platform::FileIdentity& output : outputs) {
            fuzz::Expect(!identity || !platform::SameFile(output, *identity),
                         "an output over an area's file was let through", outputPath + " " + path);
          }
        }
      }
    });
  });
  fuzz::Expect(exitCode == 0, "the walk ended with an error");
  return 0;
}
