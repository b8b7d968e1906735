// One area's file list rewritten with a fresh header block.
#include "generator/process_area.h"

#include <chrono>
#include <future>
#include <memory>
#include <string>

#include "common/format.h"
#include "common/header_block.h"
#include "common/screen_ops.h"
#include "common/template.h"
#include "common/text_line.h"
#include "generator/bulletins.h"
#include "generator/custom_header.h"
#include "generator/master_entry.h"
#include "generator/outputs.h"
#include "generator/run_log.h"
#include "generator/standard_header.h"
#include "platform/dir_cache.h"
#include "platform/dos_path.h"
#include "platform/dos_files.h"

namespace generator {

namespace {

// Areas whose lists may wait for the disk at once besides the one worked on:
// enough for the fsyncs of several lists to be under way together.
constexpr std::size_t kAreasWaiting = 4;
// Lines of a list between two looks at the areas waiting for the disk.
constexpr std::uint64_t kLinesBetweenChecks = 4096;

std::string ReservedRoom(int lineCount) {
  std::string room;
  room.reserve(static_cast<std::size_t>(lineCount) * 79 + 1);
  for (int i = 0; i < lineCount; ++i) {
    room.append(common::kHeaderLineWidth, ' ');
    room += '\n';
  }
  room += ' ';  // the room of the end mark
  return room;
}

bool HasPathSeparator(std::string_view name) {
  for (const char c : name) {
    if (c == '\\' || c == '/') return true;
  }
  return false;
}

[[noreturn]] void FailReading(GeneratorRun& run) {
  const platform::DosTextReader& oldList = run.rewrite->oldList();
  Fail(run, {"ERROR!!   -> Couldn't read temporary file.",
             std::string(common::kContinuation) + (oldList.failed() ? oldList.errorText() : run.rewrite->errorText())});
}

// Every line 78 characters, the last with the end mark, and none holding a
// byte that ends a text line (LF would be written as two bytes, Ctrl-Z would
// end the list for its next reader): exactly the room ReservedRoom left.
bool FillsReservedRoom(const std::vector<std::string>& header, int lineCount) {
  if (static_cast<int>(header.size()) != lineCount) return false;
  for (std::size_t i = 0; i < header.size(); ++i) {
    const std::size_t expected = common::kHeaderLineWidth + (i + 1 == header.size() ? 1 : 0);
    if (header[i].size() != expected) return false;
    for (const char c : header[i]) {
      if (common::BreaksTextLine(c)) return false;
    }
  }
  return true;
}

[[noreturn]] void FailWriting(GeneratorRun& run, const std::string& listPath, const common::ListRewrite& rewrite) {
  Fail(run, {common::Format("ERROR!!   -> Cannot write to a new '%s'.", listPath.c_str()),
             std::string(common::kContinuation) + rewrite.errorText()});
}

[[noreturn]] void FailWriting(GeneratorRun& run) { FailWriting(run, run.area.listPath, *run.rewrite); }

// Ends the run when a list could not be put in place (the old one then is).
void CheckPutInPlace(GeneratorRun& run, common::ListRewrite::Status status, const std::string& listPath,
                     const common::ListRewrite& rewrite) {
  switch (status) {
    case common::ListRewrite::Status::kOk:
      return;
    case common::ListRewrite::Status::kCannotBackup:
      Fail(run, {"ERROR!!   -> Couldn't create temporary file.",
                 std::string(common::kContinuation) + rewrite.errorText()});
    default:
      FailWriting(run, listPath, rewrite);
  }
}

// Drops an old header block from the top of the list, or goes back to the
// start when there is none; the number of lines dropped. A v1.X header ends
// the run.
int SkipOldHeader(GeneratorRun& run) {
  platform::DosTextReader& oldList = run.rewrite->oldList();
  std::string line;
  for (int count = 0; count < common::kMaxHeaderBlockLines && oldList.ReadLine(line); ++count) {
    if (line.find("Mavikline v1") != std::string::npos) {
      Fail(run, {"ERROR!!   -> Old header format (v1.X) detected.  Run MAVIKDEL.EXE to fix."});
    }
    if (common::IsHeaderEndLine(line)) return count + 1;
  }
  if (oldList.failed() || !oldList.Rewind()) FailReading(run);
  return 0;
}

std::vector<std::string> HeaderLines(GeneratorRun& run) {
  if (run.config.headerStyle == 3) return BuildCustomHeader(run);
  StandardHeaderInput input;
  input.headerStyle = run.config.headerStyle;
  input.bbsName = run.config.bbsName;
  input.areaName = run.area.areaName;
  input.areaFiles = run.areaFiles;
  input.areaBytes = run.areaBytes;
  input.accessLevel = run.area.accessLevel;
  input.shortDateText = run.dateTime.shortDateText;
  input.timeText12 = run.dateTime.timeText12;
  const auto lines = BuildStandardHeader(input);
  return {lines.begin(), lines.end()};
}

void WriteAreaScreenLine(GeneratorRun& run, const AreaLine& line) {
  platform::TextScreen& screen = *run.screen;
  const bool masterOn = IsOn(run.config.masterFilelistPath);
  common::PutTextLine(screen, common::Format("%4d ", line.number), common::colour::kLightCyan);
  common::PutTextAfter(screen, "... ", common::colour::kCyan);
  common::PutTextAfter(screen, common::Format(masterOn ? "%-38s" : "%-41s", line.name.c_str()),
                       common::colour::kLightCyan);
  common::PutTextAfter(screen, common::Format("%9lld", static_cast<long long>(line.bytes)), common::colour::kWhite);
  if (masterOn) {
    common::PutTextAfter(screen, common::Format("%10d", line.files), common::colour::kYellow);
    common::PutTextAfter(screen, common::Format("%9d", line.newFiles), common::colour::kLightGreen);
  } else {
    common::PutTextAfter(screen, common::Format("%16d", line.files), common::colour::kYellow);
  }
  common::LineBreak(screen);
}

void ShowAreaLines(GeneratorRun& run, const AreaLine& line) {
  WriteAreaScreenLine(run, line);
  WriteBulletinAreaLines(run, line);
}

// The directory of a host path, as the directory cache names it.
std::string DirectoryOf(const platform::HostPath& path) {
  return platform::SplitHostPath(platform::NormalizeHostPath(path.native)).first;
}

// The areas before wait for the disk while this one is worked on, unless
// this one may see one of their lists: its list, or the files it names, in
// the directory of that list. They are put in place first then, as a run
// taking one area at a time would have it. Only while an area waits.
void CompletePendingAreasNearby(GeneratorRun& run, const std::optional<platform::HostPath>& listHost,
                                const std::optional<platform::HostPath>& areaHost) {
  const std::string listDirectory = listHost ? DirectoryOf(*listHost) : std::string();
  const std::string areaDirectory = areaHost ? platform::NormalizeHostPath(areaHost->native) : std::string();
  for (const PendingArea& pending : run.pending) {
    if (!listHost || !areaHost || listDirectory == pending.listDirectory || areaDirectory == pending.listDirectory) {
      CompletePendingArea(run);
      return;
    }
  }
}

// Puts in place the oldest area waiting for the disk and shows its lines.
void CompleteOldestPendingArea(GeneratorRun& run) {
  PendingArea pending = std::move(run.pending.front());
  run.pending.pop_front();
  struct Completing {
    explicit Completing(GeneratorRun& run) : run_(run) { run_.completingArea = true; }
    ~Completing() { run_.completingArea = false; }
    Completing(const Completing&) = delete;
    Completing& operator=(const Completing&) = delete;
    GeneratorRun& run_;
  } completing(run);
  const bool synced = pending.synced.get();
  const common::ListRewrite::Status status = pending.rewrite->PutInPlace(run.config.keepBackupFiles, synced);
  // That ends the run: the areas after it keep their old lists, as they
  // would have had the run stopped here.
  if (status != common::ListRewrite::Status::kOk) run.pending.clear();
  CheckPutInPlace(run, status, pending.listPath, *pending.rewrite);
  ShowAreaLines(run, pending.line);
  // The master list may have failed since, under the current area: that is
  // reported after its line.
  CheckBulletins(run);
  // The last close of the list it replaced may wait for the disk (freed
  // blocks discarded): a sync thread does it.
  static_cast<void>(run.sync->Run([done = std::shared_ptr<common::ListRewrite>(std::move(pending.rewrite))]() mutable {
    done.reset();
    return true;
  }));
}

// Puts in place the areas whose lists are on the disk by now, and the oldest
// ones anyway while more than kAreasWaiting wait.
void CompleteSyncedAreas(GeneratorRun& run) {
  while (!run.pending.empty() &&
         (run.pending.size() > kAreasWaiting ||
          run.pending.front().synced.wait_for(std::chrono::seconds(0)) == std::future_status::ready)) {
    CompleteOldestPendingArea(run);
  }
}

// Hands the finished list to the sync threads and goes on with the next
// area; CompletePendingArea puts it in place.
void LeaveForTheDisk(GeneratorRun& run, const AreaLine& line) {
  run.rewrite->WriteOut();
  PendingArea pending;
  pending.rewrite = std::move(run.rewrite);
  run.rewrite = std::make_unique<common::ListRewrite>();
  run.areaInProgress = false;
  common::ListRewrite* const rewrite = pending.rewrite.get();
  pending.synced = run.sync->Run([rewrite] { return rewrite->SyncToDisk(); });
  pending.listPath = run.area.listPath;
  pending.listDirectory = DirectoryOf(rewrite->listHost());
  pending.line = line;
  run.pending.push_back(std::move(pending));
}

}  // namespace

std::string_view EntryFileNameIfAny(std::string_view line) {
  return IsFileEntry(line) ? EntryFileName(line) : std::string_view();
}

bool IsFileEntry(std::string_view line) {
  return !line.empty() && line.front() != '\n' && line.front() != ' ' && line.front() != '-';
}

std::string_view EntryFileName(std::string_view line) {
  // A plain loop: find_first_of searches its set once per character.
  std::size_t end = 0;
  while (end < line.size() && line[end] != ' ' && line[end] != '\n') ++end;
  return line.substr(0, end);
}

void ProcessArea(GeneratorRun& run) {
  run.areaFiles = 0;
  run.areaBytes = 0;
  run.areaNewFiles = 0;
  common::CurrentArea& area = run.area;
  const auto areaHost = platform::ResolvePath(area.areaPath);
  if (!run.pending.empty()) {
    CompleteSyncedAreas(run);
    CompletePendingAreasNearby(run, platform::ResolvePath(area.listPath), areaHost);
  }
  if (run.lookahead) run.lookahead->Begin(area.listPath);

  switch (run.rewrite->Begin(area.listPath, area.backupPath)) {
    case common::ListRewrite::Status::kOk:
      break;
    case common::ListRewrite::Status::kCannotRead:
      FailReading(run);
    default:
      FailWriting(run);
  }
  run.areaInProgress = true;

  platform::DosTextWriter& newList = run.rewrite->newList();
  platform::DosTextWriter& master = run.masterList;
  const bool masterOn = IsOn(run.config.masterFilelistPath);
  const std::uint64_t sectionStart = masterOn ? master.Tell() : 0;

  const std::string room = ReservedRoom(run.config.headerLineCount);
  newList.Write(room);
  if (masterOn) master.Write(room);

  // Numbered as the lookahead numbers the lines it reads.
  std::uint64_t lineNumber = static_cast<std::uint64_t>(SkipOldHeader(run));

  MasterEntrySettings entrySettings;
  entrySettings.missingFilesString = run.config.missingFilesString;
  entrySettings.wrapDescriptions = run.config.wrapDescriptions;
  entrySettings.newFileCutoff = run.config.newFileCutoff;

  platform::DosTextReader& oldList = run.rewrite->oldList();
  std::string line;
  std::string entryText;
  while (oldList.ReadLine(line)) {
    const std::uint64_t thisLine = lineNumber++;
    // Through a long list, the lists before it go in place, and their lines
    // on the screen, as soon as they are on the disk.
    if (thisLine % kLinesBetweenChecks == 0 && !run.pending.empty()) CompleteSyncedAreas(run);
    newList.Write(line);
    if (newList.failed()) FailWriting(run);
    if (!IsFileEntry(line)) {
      if (masterOn) master.Write(line);
      continue;
    }
    ++run.areaFiles;
    ++run.totalFiles;
    const std::string_view name = EntryFileName(line);
    std::optional<platform::FoundFile> found;
    if (areaHost && !HasPathSeparator(name)) {
      found = run.lookahead ? run.lookahead->FindFirstNormalIn(*areaHost, name, thisLine)
                            : platform::FindFirstNormalIn(*areaHost, name);
    } else {
      // A path may reach the directory of a list waiting for the disk.
      CompletePendingArea(run);
      found = platform::FindFirstNormal(platform::JoinDosPath(area.areaPath, name));
    }
    if (found) {
      run.areaBytes += static_cast<std::int64_t>(found->sizeBytes);
      run.totalBytes += static_cast<std::int64_t>(found->sizeBytes);
    }
    if (masterOn) {
      entryText.clear();
      if (AppendMasterEntry(entryText, line, name, found, entrySettings)) {
        ++run.areaNewFiles;
        ++run.totalNewFiles;
      }
      master.Write(entryText);
    }
  }
  if (oldList.failed()) FailReading(run);

  if (masterOn) {
    master.Write("\n\n");
    master.Seek(sectionStart);
  }
  newList.Seek(0);
  run.dateTime = common::RefreshDateTime();

  const std::vector<std::string> header = HeaderLines(run);
  if (!FillsReservedRoom(header, run.config.headerLineCount)) {
    // Written anyway, it would run over the first lines of the list.
    Fail(run, {"ERROR!!   -> The header does not fit the room reserved for it; the list is left as it was."});
  }
  for (const std::string& headerLine : header) {
    newList.Write(headerLine);
    newList.Write("\n");
    if (masterOn) {
      master.Write(headerLine);
      master.Write("\n");
    }
  }
  if (masterOn) master.SeekEnd();
  if (newList.failed()) FailWriting(run);

  const AreaLine areaLine{area.areaNumber, area.areaName, run.areaBytes, run.areaFiles, run.areaNewFiles};
  // With sync threads the wait for this list's fsync overlaps the next
  // areas. Not after an output failed: its warning comes after this area's
  // line and turns it off for the next.
  if (run.sync && !AnyOutputFailed(run)) {
    CompleteSyncedAreas(run);
    LeaveForTheDisk(run, areaLine);
    return;
  }
  // The areas before are put in place before this one.
  CompletePendingArea(run);
  CheckPutInPlace(run, run.rewrite->Commit(run.config.keepBackupFiles), area.listPath, *run.rewrite);
  run.areaInProgress = false;

  ShowAreaLines(run, areaLine);
  CheckOutputs(run);
}

void CompletePendingArea(GeneratorRun& run) {
  while (!run.pending.empty()) CompleteOldestPendingArea(run);
}

}  // namespace generator
