// The lines of MAVIK.CFG the remover reads.
#include "remover/remover_config.h"

#include "common/config.h"
#include "common/format.h"
#include "platform/dos_files.h"
#include "remover/finish.h"

namespace remover {

namespace {

// Nothing after Keep Backup Files concerns the remover.
constexpr int kLinesRead = 8;

}  // namespace

void ReadRemoverConfig(RemoverRun& run) {
  const std::string& path = run.configPath;
  const common::ConfigFile file = common::ReadConfigLines(path, kLinesRead);
  if (file.status == common::ConfigReadStatus::kNotFound) {
    FailRemover(run, {common::Format("ERROR!!   -> Could not find config. file \"%s\".", path.c_str())});
  }
  if (file.status == common::ConfigReadStatus::kUnreadable) {
    FailRemover(run, {common::Format("ERROR!!   -> Could not read config. file \"%s\".", path.c_str()),
                      std::string(common::kContinuation) + file.errorText});
  }
  const auto line = [&file](int number) -> const std::optional<std::string>& {
    return file.lines[static_cast<std::size_t>(number - 1)];
  };

  // An empty file has no line 1 and passes; the RA directory check stops it.
  if (line(1) && *line(1) != common::kVersion) {
    FailRemover(run, {common::Format("ERROR!!   -> \"%s\" is not fully compatible with Mavikline v%s.",
                                     path.c_str(), common::kVersion),
                      "             Please run MAVIKCFG.EXE to correct this problem."});
  }
  common::AreaWalkSettings& settings = run.settings;
  if (line(4)) settings.raDirectory = *line(4);
  if (line(5)) {
    // Unlike the generator, no warning: a missing directory is just not used.
    std::string alternate = common::StripTrailingBackslash(*line(5));
    if (!alternate.empty() && !platform::DirectoryExists(alternate)) alternate.clear();
    settings.altFileListPath = alternate;
  }
  if (line(7)) settings.excludedAreas = common::ParseExcludedAreas(*line(7));
  if (line(8)) settings.keepBackupFiles = *line(8) == "1";
}

}  // namespace remover
