// One area's file list with its header block taken off.
#include "remover/remove_header.h"

#include <string>

#include "common/format.h"
#include "common/header_block.h"
#include "common/screen_ops.h"
#include "remover/finish.h"

namespace remover {

namespace {

// A first-version block is nine lines, told by its third line: longer than 75
// characters with the first three letters of the product name at index 63,
// where line 3 of the standard header still carries "Mavikline v2.1".
constexpr int kV1HeaderLines = 9;
constexpr int kV1TitleLine = 3;
constexpr std::size_t kV1MinTitleLineLength = 76;
constexpr std::size_t kV1TitleIndex = 63;
constexpr std::string_view kV1TitleStart = "Mav";

[[noreturn]] void FailReading(RemoverRun& run) {
  FailRemover(run, {"ERROR!!   -> Couldn't read temporary file.",
                    std::string(common::kContinuation) + run.rewrite.oldList().errorText()});
}

[[noreturn]] void FailWriting(RemoverRun& run, const std::string& reason) {
  FailRemover(run, {common::Format("ERROR!!   -> Cannot write to a new '%s'.", run.area.listPath.c_str()),
                    std::string(common::kContinuation) + reason});
}

// No header found: every line read so far belongs to the list.
void BackToStart(RemoverRun& run) {
  platform::DosTextReader& oldList = run.rewrite.oldList();
  if (oldList.failed() || !oldList.Rewind()) FailReading(run);
}

// True when a v1.X block was found and its lines have been read past.
bool SkipV1Header(RemoverRun& run) {
  platform::DosTextReader& oldList = run.rewrite.oldList();
  std::string line;
  int count = 0;
  while (count < kV1TitleLine && oldList.ReadLine(line)) ++count;
  if (count == kV1TitleLine && line.size() >= kV1MinTitleLineLength &&
      line.compare(kV1TitleIndex, kV1TitleStart.size(), kV1TitleStart) == 0) {
    // A shorter list is all header: it ends up empty.
    while (count < kV1HeaderLines && oldList.ReadLine(line)) ++count;
    if (oldList.failed()) FailReading(run);
    return true;
  }
  BackToStart(run);
  return false;
}

// True when a v2.X block was found within the first 15 lines and read past.
bool SkipV2Header(RemoverRun& run) {
  platform::DosTextReader& oldList = run.rewrite.oldList();
  std::string line;
  for (int count = 0; count < common::kMaxHeaderBlockLines && oldList.ReadLine(line); ++count) {
    if (common::IsHeaderEndLine(line)) return true;
  }
  BackToStart(run);
  return false;
}

void WriteAreaName(RemoverRun& run) {
  platform::TextScreen& screen = *run.screen;
  common::PutTextLine(screen, common::Format("%4d ", run.area.areaNumber), common::colour::kLightCyan);
  common::PutTextAfter(screen, "... ", common::colour::kCyan);
  common::PutTextAfter(screen, common::Format("%-41s", run.area.areaName.c_str()), common::colour::kLightCyan);
}

// The status starts on the last column of the name field.
void WriteStatus(RemoverRun& run, bool headerFound) {
  platform::TextScreen& screen = *run.screen;
  common::PutText(screen, common::CursorColumn(screen), common::CursorRow(screen),
                  headerFound ? "Deleting header ..." : "No header found",
                  headerFound ? common::colour::kWhite : common::colour::kYellow);
  common::LineBreak(screen);
}

}  // namespace

void RemoveHeader(RemoverRun& run, int versionToDelete) {
  common::CurrentArea& area = run.area;
  switch (run.rewrite.Begin(area.listPath, area.backupPath)) {
    case common::ListRewrite::Status::kOk:
      break;
    case common::ListRewrite::Status::kCannotRead:
      FailRemover(run, {"ERROR!!   -> Couldn't read temporary file.",
                        std::string(common::kContinuation) + run.rewrite.errorText()});
    case common::ListRewrite::Status::kCannotBackup:
      FailRemover(run, {"ERROR!!   -> Couldn't create temporary file.",
                        std::string(common::kContinuation) + run.rewrite.errorText()});
    default:
      FailWriting(run, run.rewrite.errorText());
  }
  run.areaInProgress = true;

  WriteAreaName(run);
  WriteStatus(run, versionToDelete == 1 ? SkipV1Header(run) : SkipV2Header(run));

  platform::DosTextReader& oldList = run.rewrite.oldList();
  platform::DosTextWriter& newList = run.rewrite.newList();
  std::string line;
  while (oldList.ReadLine(line)) {
    newList.Write(line);
    if (newList.failed()) FailWriting(run, newList.errorText());
  }
  if (oldList.failed()) FailReading(run);

  switch (run.rewrite.Commit(run.settings.keepBackupFiles)) {
    case common::ListRewrite::Status::kOk:
      break;
    case common::ListRewrite::Status::kCannotBackup:
      FailRemover(run, {"ERROR!!   -> Couldn't create temporary file.",
                        std::string(common::kContinuation) + run.rewrite.errorText()});
    case common::ListRewrite::Status::kCannotRead:
      FailRemover(run, {"ERROR!!   -> Couldn't read temporary file.",
                        std::string(common::kContinuation) + run.rewrite.errorText()});
    default:
      FailWriting(run, run.rewrite.errorText());
  }
  run.areaInProgress = false;
}

}  // namespace remover
