/*
 * Runs the setup program from its arguments to its end, which comes through platform::EndRun.
 * RunSetup takes the configuration path from the first argument. If that file exists, it checks
 * the version and may upgrade it; otherwise it writes a new file from the RA directory (from the
 * environment or a prompt) and CONFIG.RA. It then reads the file back from disk, checks path
 * lengths, loads the area table, opens the form and loops between the form and the Save/Abort box.
 * SetupRun carries the shared state, notably createdInThisRun, which decides whether Abort deletes
 * the file.
 */
#include "setup/driver.h"

#include "common/area_walk.h"
#include "common/format.h"
#include "common/messages.h"
#include "common/screen_ops.h"
#include "platform/ctrl_break.h"
#include "platform/dos_files.h"
#include "platform/process.h"
#include "setup/config_form.h"
#include "setup/config_ra.h"
#include "setup/dos_names.h"
#include "setup/save_box.h"

namespace setup {

namespace {

namespace colour = common::colour;

// Longest path a form field holds: a path setting of 49 characters passes CheckPathLengths, one of
// 50 stops the run before the form.
constexpr std::size_t kMaxPathField = 49;

void ShowLine(platform::TextScreen& screen, std::string_view text, std::uint8_t attr) {
  common::PutTextLine(screen, text, attr);
  common::LineBreak(screen);
}

void ShowEmptyLine(platform::TextScreen& screen) { common::LineBreak(screen); }

// A problem that ends the run before the form: shown in light red, and the
// exit code says it failed.
[[noreturn]] void Fail(platform::TextScreen& screen, const std::vector<std::string>& lines) {
  for (const std::string& text : lines) ShowLine(screen, text, colour::kLightRed);
  platform::EndRun(1);
}

// Shown when the argument names a drive or directory rather than a file; the run ends with exit
// code 0 and nothing is created.
void RefusePathArgument(platform::TextScreen& screen) {
  ShowLine(screen, "You must specify the full file pathname (including the file) if you want", colour::kLightCyan);
  ShowLine(screen, "to create/modify a configuration file other than \"MAVIK.CFG\" in your present",
           colour::kLightCyan);
  common::PutTextLine(screen, "directory.", colour::kLightCyan);
  // After "directory." (columns 1 to 10) the cursor column reads 10, so the example starts at
  // column 13 of the same row, with columns 11 and 12 left blank.
  common::PutText(screen, common::CursorColumn(screen) + 3, common::CursorRow(screen),
                  "For example:    MAVIKCFG D:\\MAVIK_02.CFG", colour::kYellow);
  common::LineBreak(screen);
  ShowEmptyLine(screen);
  platform::EndRun(0);
}

// Yellow prompt, then the cursor one column past its last character, then one key read without
// echo; the caller here ignores the returned key.
std::uint16_t WaitForKey(platform::TextScreen& screen, SetupConsole& console, std::string_view prompt) {
  common::PutTextLine(screen, prompt, colour::kYellow);
  common::SetCursor(screen, common::CursorColumn(screen) + 1, common::CursorRow(screen));
  const std::uint16_t key = console.ReadKey(screen);
  common::LineBreak(screen);
  return key;
}

// Decides from the first line what to do with an existing file. A line not starting with "2." gets
// the v2.X notice and a key wait. Any line other than the current version or "2.0" then ends the
// run before the form. A "2.0" file is upgraded in place, and a current one passes untouched. For
// example, "1.5" shows both notices, while "2.2" shows only the second.
void CheckExistingFile(SetupRun& run, platform::TextScreen& screen, SetupConsole& console) {
  FirstLine first;
  const FileResult read = ReadFirstLine(run.configPath, first);
  if (!read.ok) {
    Fail(screen, {common::Format("The configuration file \"%s\" could not be read:", run.configPath.c_str()),
                  read.error + ".  Nothing was changed."});
  }
  // rfind at position 0 is a prefix test; an empty first line fails it, so an empty file gets this
  // notice too.
  if (first.text.rfind("2.", 0) != 0) {
    ShowLine(screen, "A configuration file was found, but it is not for Mavikline v2.X,", colour::kLightCyan);
    ShowLine(screen, "so you will have to use Mavikline Delete (MAVIKDEL.EXE) to remove your", colour::kLightCyan);
    ShowLine(screen, "old headers prior to running this version of Mavikline.", colour::kLightCyan);
    ShowEmptyLine(screen);
    WaitForKey(screen, console, "Press [Enter] to continue. ");
  }
  // The version line is compared whole: "2.1 " is neither version.
  if (first.text != kCurrentVersion && first.text != "2.0") {
    ShowLine(screen, "The configuration file was found, but it is not for this version of", colour::kLightCyan);
    ShowLine(screen, common::Format("Mavikline (v%s) or the last version (v2.0).", kCurrentVersion), colour::kLightCyan);
    ShowLine(screen, "Delete your present configuration file and run this program again.", colour::kLightCyan);
    ShowLine(screen, "(you may want to write down information from it before you delete it)", colour::kYellow);
    ShowEmptyLine(screen);
    ShowLine(screen, "This program will automatically reconfigure Mavikline for your system as", colour::kWhite);
    ShowLine(screen, "much as possible.  Have your RA environment variable set for best results.", colour::kWhite);
    ShowEmptyLine(screen);
    // Exit code 0: a refused version is reported, not treated as a failure, and the file is not
    // written.
    platform::EndRun(0);
  }
  if (first.text == "2.0") {
    // RunSetup reads the settings from the file after this, so the form starts from the upgraded
    // contents.
    const FileResult upgraded = UpgradeConfig(run.configPath);
    if (!upgraded.ok) {
      Fail(screen, {common::Format("The configuration file \"%s\" could not be upgraded:", run.configPath.c_str()),
                    upgraded.error + ".  The file is as it was."});
    }
  }
}

// Upper-cases the answer, makes a bare drive its root ("d:" gives "D:\") and uses C:\RA for an
// empty answer; unlike the environment value, a typed trailing backslash is kept.
std::string AskForRaDirectory(platform::TextScreen& screen, SetupConsole& console) {
  ShowLine(screen, "This program will automatically configure Mavikline for your system as", colour::kLightCyan);
  ShowLine(screen, "much as possible.  Since the RA environment variable was not found ...", colour::kLightCyan);
  ShowEmptyLine(screen);
  common::PutTextLine(screen, "Enter the pathname of your RA directory:  ", colour::kWhite);
  common::SetCursor(screen, common::CursorColumn(screen) + 1, common::CursorRow(screen));
  // The end of input answers as an empty line does.
  std::string answer = UpperCase(console.ReadLine(screen).value_or(""));
  if (IsBareDrive(answer)) answer += '\\';
  if (answer.empty()) answer = "C:\\RA";
  return answer;
}

// True for a file or a directory of that name; used to pick CDROMLST, CDROM and TXTFILES.
bool Exists(const std::string& dosPath) { return platform::FileExists(dosPath) || platform::DirectoryExists(dosPath); }

// Writes a fresh settings set to configPath before the form opens and marks it createdInThisRun so
// Abort can delete it; RunSetup then reads it back, so the form starts from what is on disk.
void CreateNewFile(SetupRun& run, platform::TextScreen& screen, SetupConsole& console,
                   const char* const* environment) {
  Settings& settings = run.settings;
  // Starts from default Settings so nothing from an earlier read carries over.
  settings = Settings{};
  const std::optional<std::string> fromEnvironment = RaDirectoryFromEnvironment(environment);
  const std::string raDirectory = fromEnvironment ? *fromEnvironment : AskForRaDirectory(screen, console);
  settings.Line(line::kRaDirectory) = raDirectory;

  // The CONFIG.RA step may ask a question before the form exists, so it gets a key reader through
  // the console.
  const ConfigRaResult configRa = RunConfigRaStep(raDirectory, screen, [&screen, &console] {
    return console.ReadKey(screen);
  });
  // An unreadable CONFIG.RA ends the run before any MAVIK.CFG is written.
  if (configRa.outcome == ConfigRaOutcome::kUnreadable) {
    Fail(screen, {common::Format("\"%s\" could not be read:", ConfigRaPath(raDirectory).c_str()),
                  configRa.error + ".  No configuration file was written."});
  }
  if (configRa.outcome == ConfigRaOutcome::kTaken) {
    settings.Line(line::kSysopName) = configRa.sysopName;
    settings.Line(line::kBbsName) = configRa.bbsName;
    settings.Line(line::kAltFileListPath) = configRa.altFileListPath;
  } else {
    // Without CONFIG.RA data, the alternate list path is guessed: RA\CDROMLST if it exists, else
    // RA\CDROM, else empty.
    const std::string cdromList = common::JoinDosPath(raDirectory, "CDROMLST");
    const std::string cdrom = common::JoinDosPath(raDirectory, "CDROM");
    settings.Line(line::kAltFileListPath) = Exists(cdromList) ? cdromList : Exists(cdrom) ? cdrom : "";
  }
  settings.Line(line::kVersion) = kCurrentVersion;
  settings.Line(line::kMissingFilesString) = "MISSING";
  settings.Line(line::kKeepBackupFiles) = "1";
  settings.Line(line::kHeaderStyle) = "2";
  settings.Line(line::kBulletinStyle) = "2";
  settings.Line(line::kWrapDescriptions) = "1";
  settings.Line(line::kNewFileDays) = "30";
  const std::string textFiles = common::JoinDosPath(raDirectory, "TXTFILES");
  // The four MAVIK.* paths go under RA\TXTFILES when it exists, otherwise straight under the RA
  // directory; with C:\RA and TXTFILES present, the ASCII bulletin is C:\RA\TXTFILES\MAVIK.ASC.
  const std::string base = Exists(textFiles) ? textFiles : raDirectory;
  settings.Line(line::kAsciiBulletinPath) = common::JoinDosPath(base, "MAVIK.ASC");
  settings.Line(line::kAnsiBulletinPath) = common::JoinDosPath(base, "MAVIK.ANS");
  settings.Line(line::kMasterFilelistPath) = common::JoinDosPath(base, "MAVIK.ALL");
  settings.Line(line::kTopFilePath) = common::JoinDosPath(base, "MAVIK.TOP");

  const FileResult written = WriteSettings(run.configPath, settings);
  if (!written.ok) {
    Fail(screen, {common::Format("The configuration file \"%s\" could not be written:", run.configPath.c_str()),
                  written.error + "."});
  }
  // Set only after a successful write, since a failed write ends in Fail first; Abort deletes only
  // a file this flag marks.
  run.createdInThisRun = true;
}

// Reports each path setting longer than kMaxPathField in table order, with a blank line between
// messages, then ends with exit code 0 before the form. Sysop and BBS names are not checked.
void CheckPathLengths(const Settings& settings, platform::TextScreen& screen) {
  struct PathCheck {
    int settingLine;
    const char* message;
  };
  static constexpr PathCheck kChecks[] = {
      {line::kRaDirectory, "Pathname of RA directory is too long for configuration program."},
      {line::kAltFileListPath, "Pathname of Alternate File List path is too long for configuration program."},
      {line::kAsciiBulletinPath, "Pathname of ASCII bulletin is too long for this configuration program."},
      {line::kAnsiBulletinPath, "Pathname of ANSI bulletin is too long for this configuration program."},
      {line::kMasterFilelistPath, "Pathname of Master Filelist is too long for this configuration program."},
      {line::kTopFilePath, "Pathname of Top of Master Filelist is too long for this configuration program."},
  };
  bool anyTooLong = false;
  for (const PathCheck& check : kChecks) {
    if (settings.Line(check.settingLine).size() <= kMaxPathField) continue;
    if (anyTooLong) ShowEmptyLine(screen);
    ShowLine(screen, check.message, colour::kLightRed);
    anyTooLong = true;
  }
  if (!anyTooLong) return;
  ShowLine(screen, "Edit the configuration file with your favorite text editor.", colour::kWhite);
  ShowLine(screen, "See MAVIK.DOC for format of MAVIK.CFG.", colour::kWhite);
  ShowEmptyLine(screen);
  platform::EndRun(0);
}

[[noreturn]] void EndSetup(SetupRun& run, platform::TextScreen& screen) {
  // Clears the rows the form used and leaves the cursor home and visible before exit code 0.
  common::ClearScreen(screen, run.screenRows);
  common::SetCursor(screen, 1, 1);
  common::ShowCursor(screen);
  platform::EndRun(0);
}

// Also reached from the break handler that RunSetup installs while the form is open.
[[noreturn]] void Abort(SetupRun& run, platform::TextScreen& screen) {
  // Only a file this run created goes; an existing one stays as it was.
  if (run.createdInThisRun) {
    const FileResult deleted = DeleteConfigFile(run.configPath);
    if (!deleted.ok) {
      // Said on the normal screen too, where it stays after the program.
      common::ClearScreen(screen, run.screenRows);
      common::PutText(screen, 1, 1,
                      common::Format("The new configuration file \"%s\" could not be removed:", run.configPath.c_str()),
                      colour::kLightRed);
      common::PutText(screen, 1, 2, deleted.error + ".", colour::kLightRed);
      // The two message rows stay after exit; the cursor goes to row 3 below them, and exit code 1
      // reports that the file was left behind.
      screen.KeepRowsOnExit(1, 2);
      common::SetCursor(screen, 1, 3);
      common::ShowCursor(screen);
      platform::EndRun(1);
    }
  }
  EndSetup(run, screen);
}

// Alternates between the form and the Save/Abort box; only a successful Save (EndSetup) or Abort
// ends the loop, and both end the run.
void RunForm(SetupRun& run, platform::TextScreen& screen, platform::Keyboard& keyboard) {
  ConfigForm form(screen, keyboard, run.settings, run.areas, run.loadedRaDirectory);
  form.Open(false);
  for (;;) {
    form.Run();
    switch (RunSaveAbortBox(screen, keyboard)) {
      case BoxChoice::kSave: {
        const FileResult saved = WriteSettings(run.configPath, run.settings);
        if (saved.ok) {
          // The file now holds the saved settings, so it no longer counts as one this run may
          // delete.
          run.createdInThisRun = false;
          EndSetup(run, screen);
        }
        // Nothing is lost: the settings are still in the form, the file as it was.
        form.Open(true);
        form.ShowProblem({common::Format("The changes could not be saved in %s:", run.configPath.c_str()),
                          saved.error + ".",
                          "The file on disk is as it was.  Esc opens the Save/Abort box again."});
        break;
      }
      case BoxChoice::kAbort:
        // Abort does not return, so control never falls into the next case.
        Abort(run, screen);
      case BoxChoice::kBackToForm:
        form.Open(true);
        break;
    }
  }
}

}  // namespace

// Matches the name in any case by upper-casing the whole entry, which upper-cases the value too,
// and the first RA entry wins. "ra=c:\bbs\ra\" gives "C:\BBS\RA". "RA=C:\" drops to "C:" and is
// made "C:\" again. "RA=" gives an empty string, not nullopt.
std::optional<std::string> RaDirectoryFromEnvironment(const char* const* environment) {
  if (environment == nullptr) return std::nullopt;
  for (const char* const* entry = environment; *entry != nullptr; ++entry) {
    const std::string upper = UpperCase(*entry);
    // A prefix test on "RA=", so RAX= and XRA= do not match.
    if (upper.rfind("RA=", 0) != 0) continue;
    std::string value = upper.substr(3);
    if (!value.empty() && value.back() == '\\') value.pop_back();
    if (IsBareDrive(value)) value += '\\';
    return value;
  }
  return std::nullopt;
}

// Order matters: the file must exist in its final form before ReadSettings, and the path checks
// and area table use what is read back, not what was just built.
void RunSetup(SetupRun& run, const std::vector<std::string>& args, platform::TextScreen& screen,
              SetupConsole& console, const char* const* environment) {
  // An empty argument list or empty first argument leaves run.configPath as it was; later
  // arguments are ignored.
  if (!args.empty() && !args.front().empty()) {
    const std::string& path = args.front();
    // A path ending in ':' or '\' names a drive or directory, so the run ends before anything is
    // created.
    if (path.back() == ':' || path.back() == '\\') RefusePathArgument(screen);
    run.configPath = path;
  }
  ClearMarks(run.areas);

  if (platform::FileExists(run.configPath)) {
    CheckExistingFile(run, screen, console);
  } else {
    CreateNewFile(run, screen, console, environment);
  }

  const FileResult read = ReadSettings(run.configPath, run.settings);
  if (!read.ok) {
    Fail(screen, {common::Format("The configuration file \"%s\" could not be read:", run.configPath.c_str()),
                  read.error + "."});
  }
  CheckPathLengths(run.settings, screen);
  // A copy of the RA directory as read, passed to the form beside the settings the form edits.
  run.loadedRaDirectory = run.settings.Line(line::kRaDirectory);
  LoadAreaTable(run.loadedRaDirectory, run.settings.Line(line::kExcludedAreas), run.areas);

  std::string problem;
  platform::Keyboard* keyboard = console.OpenForm(screen, problem);
  if (keyboard == nullptr) {
    // A file that CreateNewFile just wrote is not removed on this failure.
    Fail(screen, {problem, "The form did not open; the configuration file is left as it is now."});
  }
  run.desqviewPresent = common::CheckDesqview();
  common::HideCursor(screen);
  // Under DESQview 50 rows are cleared, otherwise run.screenRows.
  common::ClearScreen(screen, run.desqviewPresent ? 50 : run.screenRows);

  // Ctrl-C, SIGTERM and SIGHUP while the form is open: the way out of Abort.
  const platform::BreakHandlerScope breakHandler([&run, &screen] { Abort(run, screen); });
  RunForm(run, screen, *keyboard);
}

}  // namespace setup
