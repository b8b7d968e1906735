// The check that no output the run creates anew names one of its inputs.
#include "generator/output_guard.h"

#include <cctype>
#include <optional>
#include <string>
#include <vector>

#include "common/area_walk.h"
#include "common/config.h"
#include "common/format.h"
#include "common/list_rewrite.h"
#include "generator/outputs.h"
#include "generator/run_log.h"
#include "platform/ascii.h"
#include "platform/dos_files.h"

namespace generator {

namespace {

struct Output {
  const char* what = "";
  const std::string* path = nullptr;
  platform::FileIdentity identity;
};

std::optional<platform::FileIdentity> Identify(std::string_view dosPath) {
  const auto host = platform::ResolvePath(dosPath);
  if (!host) return std::nullopt;
  return platform::IdentifyFile(*host);
}

// The last component of a DOS or host path in lower case.
std::string LowerName(std::string_view path) {
  const std::size_t separator = path.find_last_of("\\/");
  std::string name(separator == std::string_view::npos ? path : path.substr(separator + 1));
  return platform::LowerCase(name);
}

[[noreturn]] void Refuse(GeneratorRun& run, const Output& output, const std::string& input,
                         const std::string& inputPath) {
  Fail(run, {common::Format("ERROR!!   -> %s '%s' would overwrite", output.what, output.path->c_str()),
             common::Format("             %s '%s'.", input.c_str(), inputPath.c_str()),
             "             Give the output a path of its own with MAVIKCFG.EXE."});
}

void CheckNamedInput(GeneratorRun& run, const std::vector<Output>& outputs, const std::string& input,
                     const std::string& inputPath) {
  if (inputPath.empty()) return;
  const auto identity = Identify(inputPath);
  if (!identity) return;
  for (const Output& output : outputs) {
    if (platform::SameFile(output.identity, *identity)) Refuse(run, output, input, inputPath);
  }
}

// An area's list, backup or temporary list. Only a path whose name matches an
// output's name, or an output with more than one name (a hard link), is
// looked up on disk: the usual installation costs no file system call here.
void CheckAreaFile(GeneratorRun& run, const std::vector<Output>& outputs, const char* role, int number,
                   const std::string& inputPath) {
  const std::string name = LowerName(inputPath);
  std::optional<std::optional<platform::FileIdentity>> identity;
  for (const Output& output : outputs) {
    if (output.identity.links <= 1 && output.identity.lowerName != name) continue;
    if (!identity) identity = Identify(inputPath);
    if (*identity && platform::SameFile(output.identity, **identity)) {
      Refuse(run, output, common::Format("the %s of file area %d", role, number), inputPath);
    }
  }
}

void CheckAreaPlace(GeneratorRun& run, const std::vector<Output>& outputs, const common::ListPlace& place,
                    int number) {
  CheckAreaFile(run, outputs, "file list", number, place.listPath);
  CheckAreaFile(run, outputs, "backup list", number, place.backupPath);
  CheckAreaFile(run, outputs, "temporary list", number, common::TemporaryListPath(place.backupPath));
}

}  // namespace

void RefuseOutputsOverInputs(GeneratorRun& run, std::string_view filesRa) {
  common::Config& config = run.config;
  std::vector<Output> outputs;
  const std::pair<const char*, const std::string*> settings[] = {
      {"Masterfile list", &config.masterFilelistPath},
      {"ANSI bulletin", &config.ansiBulletinPath},
      {"ASCII bulletin", &config.asciiBulletinPath},
  };
  for (const auto& [what, path] : settings) {
    if (!IsOn(*path)) continue;
    // An output that cannot be placed is left to its creation, which warns.
    const auto identity = Identify(*path);
    if (!identity) continue;
    Output output{what, path, *identity};
    // Created one after the other, a later output would overwrite an earlier one.
    for (const Output& earlier : outputs) {
      if (platform::SameFile(earlier.identity, output.identity)) {
        Refuse(run, output, std::string("the ") + earlier.what, *earlier.path);
      }
    }
    outputs.push_back(output);
  }
  if (outputs.empty()) return;

  CheckNamedInput(run, outputs, "the configuration file", run.configPath);
  CheckNamedInput(run, outputs, "FILES.RA", common::FilesRaPath(config.raDirectory));
  CheckNamedInput(run, outputs, "the header file", common::CustomHeaderPathFor(run.configPath));
  CheckNamedInput(run, outputs, "the top file", config.topFilePath);

  // The records the walk reads, with its rules for the places of the lists;
  // wherever a list may be found, all of them are checked. An excluded area
  // is not rewritten, but its list is still the BBS's and must not be lost.
  for (int number = 1; number <= common::kMaxAreas; ++number) {
    const common::AreaRecord record = common::ReadAreaRecord(filesRa, number);
    if (record.name.empty()) continue;
    CheckAreaPlace(run, outputs, common::AreaListPlace(common::AreaDirectory(record, config.raDirectory)), number);
    if (!config.altFileListPath.empty()) {
      CheckAreaPlace(run, outputs, common::AltListPlace(config.altFileListPath, number), number);
    }
  }
}

}  // namespace generator
