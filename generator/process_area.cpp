// One area's file list rewritten with a fresh header block.
#include "generator/process_area.h"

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
#include "platform/dos_path.h"
#include "platform/dos_files.h"

namespace generator {

namespace {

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
  const platform::DosTextReader& oldList = run.rewrite.oldList();
  Fail(run, {"ERROR!!   -> Couldn't read temporary file.",
             std::string(common::kContinuation) + (oldList.failed() ? oldList.errorText() : run.rewrite.errorText())});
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

[[noreturn]] void FailWriting(GeneratorRun& run) {
  Fail(run, {common::Format("ERROR!!   -> Cannot write to a new '%s'.", run.area.listPath.c_str()),
             std::string(common::kContinuation) + run.rewrite.errorText()});
}

// Drops an old header block from the top of the list, or goes back to the
// start when there is none; the number of lines dropped. A v1.X header ends
// the run.
int SkipOldHeader(GeneratorRun& run) {
  platform::DosTextReader& oldList = run.rewrite.oldList();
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

void WriteAreaScreenLine(GeneratorRun& run) {
  platform::TextScreen& screen = *run.screen;
  const bool masterOn = IsOn(run.config.masterFilelistPath);
  common::PutTextLine(screen, common::Format("%4d ", run.area.areaNumber), common::colour::kLightCyan);
  common::PutTextAfter(screen, "... ", common::colour::kCyan);
  common::PutTextAfter(screen, common::Format(masterOn ? "%-38s" : "%-41s", run.area.areaName.c_str()),
                       common::colour::kLightCyan);
  common::PutTextAfter(screen, common::Format("%9lld", static_cast<long long>(run.areaBytes)),
                       common::colour::kWhite);
  if (masterOn) {
    common::PutTextAfter(screen, common::Format("%10d", run.areaFiles), common::colour::kYellow);
    common::PutTextAfter(screen, common::Format("%9d", run.areaNewFiles), common::colour::kLightGreen);
  } else {
    common::PutTextAfter(screen, common::Format("%16d", run.areaFiles), common::colour::kYellow);
  }
  common::LineBreak(screen);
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
  if (run.lookahead) run.lookahead->Begin(area.listPath);

  switch (run.rewrite.Begin(area.listPath, area.backupPath)) {
    case common::ListRewrite::Status::kOk:
      break;
    case common::ListRewrite::Status::kCannotRead:
      FailReading(run);
    default:
      FailWriting(run);
  }
  run.areaInProgress = true;

  platform::DosTextWriter& newList = run.rewrite.newList();
  platform::DosTextWriter& master = run.masterList;
  const bool masterOn = IsOn(run.config.masterFilelistPath);
  const std::uint64_t sectionStart = masterOn ? master.Tell() : 0;

  const std::string room = ReservedRoom(run.config.headerLineCount);
  newList.Write(room);
  if (masterOn) master.Write(room);

  // Numbered as the lookahead numbers the lines it reads.
  std::uint64_t lineNumber = static_cast<std::uint64_t>(SkipOldHeader(run));

  const auto areaHost = platform::ResolvePath(area.areaPath);
  MasterEntrySettings entrySettings;
  entrySettings.missingFilesString = run.config.missingFilesString;
  entrySettings.wrapDescriptions = run.config.wrapDescriptions;
  entrySettings.newFileCutoff = run.config.newFileCutoff;

  platform::DosTextReader& oldList = run.rewrite.oldList();
  std::string line;
  std::string entryText;
  while (oldList.ReadLine(line)) {
    const std::uint64_t thisLine = lineNumber++;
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

  switch (run.rewrite.Commit(run.config.keepBackupFiles)) {
    case common::ListRewrite::Status::kOk:
      break;
    case common::ListRewrite::Status::kCannotBackup:
      Fail(run, {"ERROR!!   -> Couldn't create temporary file.",
                 std::string(common::kContinuation) + run.rewrite.errorText()});
    default:
      FailWriting(run);
  }
  run.areaInProgress = false;

  WriteAreaScreenLine(run);
  WriteBulletinAreaLines(run);
  CheckOutputs(run);
}

}  // namespace generator
