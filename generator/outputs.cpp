// The run's optional outputs (master file list, bulletins), written beside
// their old files and put in place only when the run ends without an error.
#include "generator/outputs.h"

#include "common/format.h"
#include "common/messages.h"
#include "common/template_file.h"
#include "common/screen_ops.h"
#include "generator/bulletins.h"
#include "generator/run_log.h"
#include "platform/ctrl_break.h"
#include "platform/dos_files.h"
#include "platform/utf8_text.h"

namespace generator {

namespace {

// One output: its writer, where it goes and its path setting (empty: off).
struct Output {
  platform::DosTextWriter& writer;
  OutputPlace& place;
  std::string& pathSetting;
  const char* what;
};

Output MasterList(GeneratorRun& run) {
  return {run.masterList, run.masterListPlace, run.config.masterFilelistPath, "Masterfile list"};
}
Output AnsiBulletin(GeneratorRun& run) {
  return {run.ansiBulletin, run.ansiBulletinPlace, run.config.ansiBulletinPath, "ANSI bulletin"};
}
Output AsciiBulletin(GeneratorRun& run) {
  return {run.asciiBulletin, run.asciiBulletinPlace, run.config.asciiBulletinPath, "ASCII bulletin"};
}

void ProgressLine(GeneratorRun& run, const char* text) {
  common::PutTextLine(*run.screen, " \xFE  ", common::colour::kYellow);  // 0xFE: the small square
  common::PutTextAfter(*run.screen, text, common::colour::kWhite);
  common::LineBreak(*run.screen);
}

void Warn(GeneratorRun& run, std::vector<common::ProblemLine> lines) {
  LogProblem(run, common::Severity::kWarning, lines);
}

void CopyTopFile(GeneratorRun& run) {
  const std::string& path = run.config.topFilePath;
  if (!platform::FileExists(path)) {
    Warn(run, {common::Format("WARNING!! -> Top of master filelist '%s' not found.", path.c_str()),
               common::LookupLine(path)});
    return;
  }
  const auto host = platform::ResolvePath(path);
  platform::DosTextReader top;
  if (!host || !top.Open(*host)) {
    Warn(run, {common::Format("WARNING!! -> Problem reading top file '%s'.", path.c_str())});
    return;
  }
  // A first pass tells whether the file is UTF-8; the copy is then code page 437.
  platform::Utf8ToCp437 utf8;
  std::string line;
  while (top.ReadLine(line)) utf8.Feed(line);
  if (top.failed() || !top.Rewind()) {
    Warn(run, {common::Format("WARNING!! -> Problem reading top file '%s'.", path.c_str())});
    return;
  }
  const platform::Utf8ToCp437::Verdict verdict = utf8.verdict();
  if (verdict == platform::Utf8ToCp437::Verdict::kNoCp437Form) {
    const platform::Utf8ToCp437::Place& character = *utf8.firstWithoutForm();
    Warn(run, {common::Format("WARNING!! -> %s in line %d, column %d of top file '%s'",
                              platform::UnicodeName(character.point).c_str(), character.line, character.column,
                              path.c_str()),
               std::string(common::kContinuation) + common::NoFormReason(character) + "; it is left out."});
    return;
  }
  platform::Utf8ToCp437 convert;
  std::string cp437;
  while (top.ReadLine(line)) {
    if (verdict == platform::Utf8ToCp437::Verdict::kUtf8) {
      cp437.clear();
      convert.Feed(line, &cp437);
      run.masterList.Write(cp437);
    } else {
      run.masterList.Write(line);
    }
  }
  if (top.failed()) {
    Warn(run, {common::Format("WARNING!! -> Problem reading top file '%s'.", path.c_str())});
  }
}

// Closes the output's temporary file and removes it: the previous output
// stays as it was.
void DiscardTemporary(platform::DosTextWriter& writer, OutputPlace& place) {
  if (writer.IsOpen()) writer.Close();
  if (place.temporaryOnDisk) platform::DeleteFile(place.temporaryPath);
  place.temporaryOnDisk = false;
}

// Gives up an output whose writing failed: reported once, then off, and its
// previous version stays.
void DropOutput(GeneratorRun& run, const Output& output, const std::string& errorText) {
  Warn(run, {common::Format("WARNING!! -> Problem writing %s '%s'.", output.what, output.pathSetting.c_str()),
             std::string(common::kContinuation) + errorText});
  DiscardTemporary(output.writer, output.place);
  output.pathSetting.clear();
}

// "Create <what>." on the screen, then the output's temporary file beside
// its final name; an output that cannot be created is reported and off from
// now on.
bool CreateOutput(GeneratorRun& run, const Output& output) {
  ProgressLine(run, common::Format("Create %s.", output.what).c_str());
  const auto finalPath = platform::ResolvePath(output.pathSetting);
  const auto temporaryPath = platform::ResolvePath(TemporaryOutputPath(output.pathSetting));
  if (finalPath && temporaryPath) {
    output.place = OutputPlace{*finalPath, *temporaryPath, false};
    // One left by a run that was killed goes first, so the new file takes
    // the mode and owner of the output it replaces.
    platform::DeleteFile(*temporaryPath);
    const bool replacing = platform::FileSizeBytes(*finalPath).has_value();
    if (output.writer.Open(*temporaryPath, platform::DosTextWriter::Mode::kCreate, replacing ? &*finalPath : nullptr)) {
      output.place.temporaryOnDisk = true;
      return true;
    }
  }
  Warn(run, {common::Format("WARNING!! -> Problem creating %s '%s'.", output.what, output.pathSetting.c_str())});
  output.pathSetting.clear();
  return false;
}

void CheckOutput(GeneratorRun& run, const Output& output) {
  if (IsOn(output.pathSetting) && output.writer.failed()) DropOutput(run, output, output.writer.errorText());
}

// True when the output was on and everything reached the disk.
bool CloseOutput(GeneratorRun& run, const Output& output) {
  CheckOutput(run, output);
  if (!IsOn(output.pathSetting)) return false;
  const bool synced = output.writer.Sync();
  if (output.writer.Close() && synced) return true;
  DropOutput(run, output, output.writer.errorText());
  return false;
}

// The ASCII bulletin without its first character, the form feed, at the end
// of the master file list.
void AppendBulletinToMasterList(GeneratorRun& run) {
  platform::DosTextReader bulletin;
  if (!bulletin.Open(run.asciiBulletinPlace.temporaryPath)) {
    Warn(run, {common::Format("WARNING!! -> Problem reading ASCII bulletin '%s'.", run.config.asciiBulletinPath.c_str())});
    return;
  }
  std::string line;
  bool first = true;
  while (bulletin.ReadLine(line)) {
    run.masterList.Write(first ? std::string_view(line).substr(1) : std::string_view(line));
    first = false;
  }
}

// Puts a finished output in place of the previous one, flushing the
// directory so the rename survives a power cut.
void CommitOutput(GeneratorRun& run, const Output& output) {
  if (!IsOn(output.pathSetting) || !output.place.temporaryOnDisk) return;
  const platform::FsResult renamed = platform::RenameFile(output.place.temporaryPath, output.place.finalPath);
  if (!renamed.ok) {
    DropOutput(run, output, renamed.error);
    return;
  }
  output.place.temporaryOnDisk = false;
  // The new output is in place and on the disk: a directory that cannot be
  // flushed costs nothing of this run, so it is not reported.
  static_cast<void>(platform::FlushDirectoryOf(output.place.finalPath));
}

}  // namespace

std::string TemporaryOutputPath(std::string_view outputPath) {
  std::string path(outputPath);
  const std::size_t dot = path.rfind('.');
  const std::size_t separator = path.find_last_of("\\/");
  const bool hasExtension = dot != std::string::npos && (separator == std::string::npos || dot > separator) &&
                            dot + 1 < path.size();
  if (!hasExtension) return path + ".$$$";
  path.back() = path.back() == '$' ? '~' : '$';
  return path;
}

void OpenOutputs(GeneratorRun& run) {
  common::Config& config = run.config;
  if (IsOn(config.masterFilelistPath) && CreateOutput(run, MasterList(run)) && IsOn(config.topFilePath)) {
    CopyTopFile(run);
  }
  if (IsOn(config.ansiBulletinPath) && CreateOutput(run, AnsiBulletin(run))) {
    run.ansiBulletin.Write(BulletinHeading(BulletinKind::kAnsi, config.bbsName, config.bulletinStyle));
  }
  if (IsOn(config.asciiBulletinPath) && CreateOutput(run, AsciiBulletin(run))) {
    run.asciiBulletin.Write(BulletinHeading(BulletinKind::kAscii, config.bbsName, config.bulletinStyle));
  }
  ProgressLine(run, "Create file area headers.");
  common::LineBreak(*run.screen);
  CheckOutputs(run);
}

void WriteBulletinAreaLines(GeneratorRun& run, const AreaLine& line) {
  if (IsOn(run.config.ansiBulletinPath)) {
    run.ansiBulletin.Write(BulletinAreaLine(BulletinKind::kAnsi, line.name, line.bytes, line.files));
  }
  if (IsOn(run.config.asciiBulletinPath)) {
    run.asciiBulletin.Write(BulletinAreaLine(BulletinKind::kAscii, line.name, line.bytes, line.files));
  }
}

void CheckOutputs(GeneratorRun& run) {
  CheckOutput(run, MasterList(run));
  CheckBulletins(run);
}

void CheckBulletins(GeneratorRun& run) {
  CheckOutput(run, AnsiBulletin(run));
  CheckOutput(run, AsciiBulletin(run));
}

bool AnyOutputFailed(GeneratorRun& run) {
  for (const Output& output : {MasterList(run), AnsiBulletin(run), AsciiBulletin(run)}) {
    if (IsOn(output.pathSetting) && output.writer.failed()) return true;
  }
  return false;
}

void CloseOutputs(GeneratorRun& run) {
  common::Config& config = run.config;
  if (IsOn(config.ansiBulletinPath)) {
    run.ansiBulletin.Write(BulletinTotals(BulletinKind::kAnsi, config.bulletinStyle, run.totalBytes, run.totalFiles));
    CloseOutput(run, AnsiBulletin(run));
  }
  if (IsOn(config.asciiBulletinPath)) {
    run.asciiBulletin.Write(BulletinTotals(BulletinKind::kAscii, config.bulletinStyle, run.totalBytes, run.totalFiles));
    if (CloseOutput(run, AsciiBulletin(run)) && IsOn(config.masterFilelistPath)) AppendBulletinToMasterList(run);
  }
  CloseOutput(run, MasterList(run));
  // Only now, with every output complete, do they replace the previous ones,
  // all of them: a break meanwhile is acted on once they are in place.
  const platform::BreakHold hold;
  CommitOutput(run, MasterList(run));
  CommitOutput(run, AnsiBulletin(run));
  CommitOutput(run, AsciiBulletin(run));
}

void DiscardUnfinishedOutputs(GeneratorRun& run) {
  DiscardTemporary(run.masterList, run.masterListPlace);
  DiscardTemporary(run.ansiBulletin, run.ansiBulletinPlace);
  DiscardTemporary(run.asciiBulletin, run.asciiBulletinPlace);
}

}  // namespace generator
