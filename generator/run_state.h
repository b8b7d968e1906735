// The state of one generator run: settings, screen, open outputs, the current
// area and the counters. One instance, passed to every step of the run.
#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "common/area_walk.h"
#include "common/config.h"
#include "common/date_time.h"
#include "common/list_rewrite.h"
#include "platform/dos_text.h"
#include "platform/list_prefetch.h"
#include "platform/text_screen.h"

namespace generator {

struct GeneratorRun {
  std::string configPath = "mavik.cfg";
  common::Config config;

  std::unique_ptr<platform::TextScreen> screen;
  int screenRows = 25;
  bool desqviewPresent = false;

  /// An output is on while its path setting is non-empty; a failed creation
  /// or write empties the setting.
  platform::DosTextWriter masterList;
  platform::DosTextWriter ansiBulletin;
  platform::DosTextWriter asciiBulletin;

  common::CurrentArea area;
  std::int32_t areaFiles = 0;
  std::int64_t areaBytes = 0;
  std::int32_t areaNewFiles = 0;
  std::int32_t totalFiles = 0;
  std::int64_t totalBytes = 0;
  std::int32_t totalNewFiles = 0;

  /// Looks up the files of the lists ahead; none when the run does it alone.
  std::unique_ptr<platform::ListPrefetch> lookahead;
  int nextAreaAhead = 1;  ///< the next area whose list may be queued

  /// Set while an area's new list is being written; Finish then drops it.
  bool areaInProgress = false;
  common::ListRewrite rewrite;

  int exitLevel = 0;
  bool logHeadingWritten = false;
  bool logWriteReported = false;
  common::DateTimeTexts dateTime;

  int titleVariableLine = 0;  ///< template line whose @MAVIK@ must stay visible
};

}  // namespace generator
