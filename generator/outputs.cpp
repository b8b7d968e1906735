// The run's optional outputs (master file list, bulletins), written beside
// their old files and put in place only when the run ends without an error.
#include "generator/outputs.h"

#include "common/format.h"
#include "common/messages.h"
#include "common/template_file.h"
#include "common/screen_ops.h"
#include "generator/bulletins.h"
#include "generator/run_log.h"
#include "platform/dos_files.h"
#include "platform/utf8_text.h"

namespace generator {

namespace {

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
    Warn(run, {common::Format("WARNING!! -> Top of master filelist '%s' not found.", path.c_str())});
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


// Gives up an output whose writing failed: reported once, then off.
void DropOutput(GeneratorRun& run, platform::DosTextWriter& writer, std::string& pathSetting, const char* what) {
  Warn(run, {common::Format("WARNING!! -> Problem writing %s '%s'.", what, pathSetting.c_str()),
             std::string(common::kContinuation) + writer.errorText()});
  writer.Close();
  pathSetting.clear();
}

// "Create <what>." on the screen, then the file; an output that cannot be
// created is reported and off from now on.
bool CreateOutput(GeneratorRun& run, platform::DosTextWriter& writer, std::string& pathSetting, const char* what) {
  ProgressLine(run, common::Format("Create %s.", what).c_str());
  const auto host = platform::ResolvePath(pathSetting);
  if (host && writer.Open(*host, platform::DosTextWriter::Mode::kCreate)) return true;
  Warn(run, {common::Format("WARNING!! -> Problem creating %s '%s'.", what, pathSetting.c_str())});
  pathSetting.clear();
  return false;
}

void CheckOutput(GeneratorRun& run, platform::DosTextWriter& writer, std::string& pathSetting, const char* what) {
  if (IsOn(pathSetting) && writer.failed()) DropOutput(run, writer, pathSetting, what);
}

// True when the output was on and everything reached the disk.
bool CloseOutput(GeneratorRun& run, platform::DosTextWriter& writer, std::string& pathSetting, const char* what) {
  CheckOutput(run, writer, pathSetting, what);
  if (!IsOn(pathSetting)) return false;
  if (writer.Close()) return true;
  DropOutput(run, writer, pathSetting, what);
  return false;
}

// The ASCII bulletin without its first character, the form feed, at the end
// of the master file list.
void AppendBulletinToMasterList(GeneratorRun& run) {
  common::Config& config = run.config;
  const auto bulletinHost = platform::ResolvePath(config.asciiBulletinPath);
  const auto masterHost = platform::ResolvePath(config.masterFilelistPath);
  platform::DosTextReader bulletin;
  if (!bulletinHost || !bulletin.Open(*bulletinHost)) {
    Warn(run, {common::Format("WARNING!! -> Problem reading ASCII bulletin '%s'.", config.asciiBulletinPath.c_str())});
    return;
  }
  if (!CloseOutput(run, run.masterList, config.masterFilelistPath, "Masterfile list")) return;
  if (!masterHost || !run.masterList.Open(*masterHost, platform::DosTextWriter::Mode::kAppend)) {
    DropOutput(run, run.masterList, config.masterFilelistPath, "Masterfile list");
    return;
  }
  std::string line;
  bool first = true;
  while (bulletin.ReadLine(line)) {
    run.masterList.Write(first ? std::string_view(line).substr(1) : std::string_view(line));
    first = false;
  }
}

}  // namespace

void OpenOutputs(GeneratorRun& run) {
  common::Config& config = run.config;
  if (IsOn(config.masterFilelistPath) && CreateOutput(run, run.masterList, config.masterFilelistPath, "Masterfile list") &&
      IsOn(config.topFilePath)) {
    CopyTopFile(run);
  }
  if (IsOn(config.ansiBulletinPath) && CreateOutput(run, run.ansiBulletin, config.ansiBulletinPath, "ANSI bulletin")) {
    run.ansiBulletin.Write(BulletinHeading(BulletinKind::kAnsi, config.bbsName, config.bulletinStyle));
  }
  if (IsOn(config.asciiBulletinPath) && CreateOutput(run, run.asciiBulletin, config.asciiBulletinPath, "ASCII bulletin")) {
    run.asciiBulletin.Write(BulletinHeading(BulletinKind::kAscii, config.bbsName, config.bulletinStyle));
  }
  ProgressLine(run, "Create file area headers.");
  common::LineBreak(*run.screen);
  CheckOutputs(run);
}

void WriteBulletinAreaLines(GeneratorRun& run) {
  if (IsOn(run.config.ansiBulletinPath)) {
    run.ansiBulletin.Write(BulletinAreaLine(BulletinKind::kAnsi, run.area.areaName, run.areaBytes, run.areaFiles));
  }
  if (IsOn(run.config.asciiBulletinPath)) {
    run.asciiBulletin.Write(BulletinAreaLine(BulletinKind::kAscii, run.area.areaName, run.areaBytes, run.areaFiles));
  }
}

void CheckOutputs(GeneratorRun& run) {
  CheckOutput(run, run.masterList, run.config.masterFilelistPath, "Masterfile list");
  CheckOutput(run, run.ansiBulletin, run.config.ansiBulletinPath, "ANSI bulletin");
  CheckOutput(run, run.asciiBulletin, run.config.asciiBulletinPath, "ASCII bulletin");
}

void CloseOutputs(GeneratorRun& run) {
  common::Config& config = run.config;
  if (IsOn(config.ansiBulletinPath)) {
    run.ansiBulletin.Write(BulletinTotals(BulletinKind::kAnsi, config.bulletinStyle, run.totalBytes, run.totalFiles));
    CloseOutput(run, run.ansiBulletin, config.ansiBulletinPath, "ANSI bulletin");
  }
  if (IsOn(config.asciiBulletinPath)) {
    run.asciiBulletin.Write(BulletinTotals(BulletinKind::kAscii, config.bulletinStyle, run.totalBytes, run.totalFiles));
    if (CloseOutput(run, run.asciiBulletin, config.asciiBulletinPath, "ASCII bulletin") &&
        IsOn(config.masterFilelistPath)) {
      AppendBulletinToMasterList(run);
    }
  }
  CloseOutput(run, run.masterList, config.masterFilelistPath, "Masterfile list");
}

}  // namespace generator
