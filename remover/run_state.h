// The state of one remover run: the settings it reads, the screen, the
// current area and the exit level. One instance, passed to every step.
#pragma once

#include <memory>
#include <string>

#include "common/area_walk.h"
#include "common/list_rewrite.h"
#include "platform/text_screen.h"

namespace remover {

struct RemoverRun {
  std::string configPath = "mavik.cfg";
  /// The two version flags of the command line and the questions; exactly
  /// one must end up set.
  bool deleteV1 = false;
  bool deleteV2 = false;
  int versionToDelete = 0;  ///< 1 or 2 once chosen

  /// raDirectory, altFileListPath, excludedAreas and keepBackupFiles.
  common::AreaWalkSettings settings;

  std::unique_ptr<platform::TextScreen> screen;
  int screenRows = 25;
  bool desqviewPresent = false;
  /// The usage text's example row waits for the configuration to be read.
  bool usageRowOpen = false;

  common::CurrentArea area;
  /// Set while an area's new list is being written; FinishRemover drops it.
  bool areaInProgress = false;
  common::ListRewrite rewrite;

  int exitLevel = 0;
};

}  // namespace remover
