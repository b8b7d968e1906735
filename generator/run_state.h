// The state of one generator run: settings, screen, open outputs, the current
// area and the counters. One instance, passed to every step of the run.
#pragma once

#include <cstdint>
#include <deque>
#include <future>
#include <memory>
#include <optional>
#include <string>

#include "common/area_walk.h"
#include "common/config.h"
#include "common/date_time.h"
#include "common/list_rewrite.h"
#include "platform/background_sync.h"
#include "platform/dos_text.h"
#include "platform/list_prefetch.h"
#include "platform/text_screen.h"

namespace generator {

/// Where an output goes. It is written under a temporary name beside its
/// final one and renamed into place only when the run ends without an error,
/// so a run that stops leaves the previous output as it was.
struct OutputPlace {
  platform::HostPath finalPath;
  platform::HostPath temporaryPath;
  bool temporaryOnDisk = false;  ///< this run's temporary file is there to be renamed or removed
};

/// What an area's screen line and bulletin lines show.
struct AreaLine {
  int number = 0;
  std::string name;
  std::int64_t bytes = 0;
  std::int32_t files = 0;
  std::int32_t newFiles = 0;
};

/// An area whose new list is written and on its way to the disk while the
/// next areas are worked on. It is put in place, and its screen line and
/// bulletin lines shown, before anything else is shown or logged and before
/// the next list is put in place: the screen, the log and every file end up
/// as a run taking one area at a time leaves them.
struct PendingArea {
  std::unique_ptr<common::ListRewrite> rewrite;
  std::future<bool> synced;  ///< the new list's fsync, on the run's sync threads
  std::string listPath;      ///< DOS path, for an error
  std::string listDirectory;  ///< normalized host directory of the list
  AreaLine line;

  PendingArea() = default;
  PendingArea(PendingArea&&) = default;
  PendingArea& operator=(PendingArea&&) = default;
  /// No sync thread may be left working on a list that is gone.
  ~PendingArea() {
    if (synced.valid()) synced.wait();
  }
};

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
  OutputPlace masterListPlace;
  OutputPlace ansiBulletinPlace;
  OutputPlace asciiBulletinPlace;

  common::CurrentArea area;
  std::int32_t areaFiles = 0;
  std::int64_t areaBytes = 0;
  std::int32_t areaNewFiles = 0;
  std::int32_t totalFiles = 0;
  std::int64_t totalBytes = 0;
  std::int32_t totalNewFiles = 0;

  /// Looks up the files of the lists ahead; none when the run does it alone.
  std::unique_ptr<platform::ListPrefetch> lookahead;
  /// Waits for the disk alongside the run (with the lookahead).
  std::unique_ptr<platform::BackgroundSync> sync;
  int nextAreaAhead = 1;  ///< the next area whose list may be queued

  /// Set while an area's new list is being written; Finish then drops it.
  bool areaInProgress = false;
  std::unique_ptr<common::ListRewrite> rewrite = std::make_unique<common::ListRewrite>();
  /// Areas before the current one still waiting for the disk, oldest first.
  std::deque<PendingArea> pending;
  /// Set while one of them is put in place: what it shows or logs comes
  /// right after its own line, before the next one is put in place.
  bool completingArea = false;

  int exitLevel = 0;
  bool logHeadingWritten = false;
  bool logWriteReported = false;
  common::DateTimeTexts dateTime;

  int titleVariableLine = 0;  ///< template line whose @MAVIK@ must stay visible
};

}  // namespace generator
