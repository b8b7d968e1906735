/*
 * Drives RunSetup end to end on a temporary drive, a headless 25-row screen and scripted input.
 * The tests check the written MAVIK.CFG bytes, screen text and colours, exit codes, and how many
 * lines and keys were read. ScriptedConsole supplies prompt lines and pre-form keys. Its
 * BreakingKeyboard feeds form keys and, when they run out, raises a break or throws
 * KeyScriptEnded. RunUnderTest holds one run's state and calls RunSetup through platform::RunMain,
 * which yields the exit code; DefaultFile and ConfigRa build file bytes.
 */
#include "setup/driver.h"

#include <deque>
#include <vector>

#include "platform/ctrl_break.h"
#include "platform/process.h"
#include "setup/test_support.h"

namespace setup {
namespace {

using testing::TextAt;
namespace key = platform::key;

// Attribute bytes that the driver's message colours are checked against.
constexpr std::uint8_t kCyan = 11, kYellow = 14, kWhite = 15, kRed = 12;

// Puts '\r' before each '\n', the line ends the setup files use: "2.1\nSam\n" becomes
// "2.1\r\nSam\r\n".
std::string Crlf(std::string_view text) {
  std::string out;
  for (const char ch : text) {
    if (ch == '\n') out += '\r';
    out += ch;
  }
  return out;
}

// Scripted keys; when they run out, a break (as Ctrl-C would raise) or the
// end of the script.
class BreakingKeyboard final : public platform::Keyboard {
 public:
  std::uint16_t NextKey(platform::TextScreen& screen) override {
    screen.BeforeInput();
    if (!keys.empty()) {
      const std::uint16_t code = keys.front();
      keys.pop_front();
      return code;
    }
    // With breakAtEnd set, the break must end the run inside BreakCheck through Abort; getting
    // past it means the handler did not.
    if (breakAtEnd) {
      platform::RaiseBreak();
      platform::BreakCheck();
      ADD_FAILURE() << "the break handler did not end the run";
    }
    // Otherwise the run is cut off here; a test that expects this catches KeyScriptEnded itself.
    throw platform::testing::KeyScriptEnded{};
  }
  std::deque<std::uint16_t> keys;
  bool breakAtEnd = false;
};

class ScriptedConsole final : public SetupConsole {
 public:
  // Echoed as DOS line input echoes it, line end included.
  std::optional<std::string> ReadLine(platform::TextScreen& screen) override {
    // Counted before the empty check, so an end-of-input answer still counts as one line read.
    ++linesRead;
    if (lines.empty()) return std::nullopt;
    std::string line = lines.front();
    lines.pop_front();
    for (const char ch : line) {
      screen.WriteCell(screen.cursorColumn(), screen.cursorRow(), static_cast<std::uint8_t>(ch), 0x07);
      screen.SetCursor(screen.cursorColumn() + 1, screen.cursorRow());
    }
    screen.LineBreak();
    return line;
  }
  std::uint16_t ReadKey(platform::TextScreen& /*screen*/) override {
    ++keysRead;
    // 0 stands for end of input, as SetupConsole::ReadKey promises.
    if (keys.empty()) return 0;
    const std::uint16_t code = keys.front();
    keys.pop_front();
    return code;
  }
  platform::Keyboard* OpenForm(platform::TextScreen& /*screen*/, std::string& problem) override {
    // Recorded even when opening fails; terminal = false stands for redirected input and output.
    formOpened = true;
    if (!terminal) {
      problem = "mavikcfg needs a terminal: its input and output must not be redirected.";
      return nullptr;
    }
    return &formKeys;
  }

  std::deque<std::string> lines;
  std::deque<std::uint16_t> keys;
  BreakingKeyboard formKeys;
  bool terminal = true;
  bool formOpened = false;
  int linesRead = 0;
  int keysRead = 0;
};

// Each case builds a fresh one, so the drive, screen and counters never carry over between cases.
struct RunUnderTest {
  testing::TempDrive drive;
  ScriptedConsole console;
  std::unique_ptr<platform::TextScreen> screen = platform::OpenHeadlessScreen(25);
  // Starts as the terminating null alone; Env inserts before it so the list stays null-terminated.
  std::vector<const char*> environment{nullptr};
  SetupRun run;

  // Every run has an RA directory on the drive; CONFIG.RA and subdirectories are added per test.
  RunUnderTest() { drive.MakeDir("RA"); }
  void Env(const char* entry) { environment.insert(environment.end() - 1, entry); }
  void FormKeys(std::initializer_list<std::uint16_t> codes) {
    for (const std::uint16_t code : codes) console.formKeys.keys.push_back(code);
  }
  // The default argument is the path whose file the tests read back as "MAVIK.CFG" at the drive's
  // root.
  int Run(std::vector<std::string> args = {"C:\\MAVIK.CFG"}) {
    return platform::RunMain([&] { RunSetup(run, args, *screen, console, environment.data()); });
  }
  // Line `row` of the screen as text, trailing blanks removed.
  std::string Row(int row) const {
    std::string text = testing::CellText(*screen, 1, row, 80);
    while (!text.empty() && text.back() == ' ') text.pop_back();
    return text;
  }
};

// The exact bytes CreateNewFile writes for the given names, RA directory, alternate path and base.
// The base ends in a backslash so the four MAVIK.* names append directly. The blank line after
// MISSING is a setting CreateNewFile leaves empty.
std::string DefaultFile(const std::string& sysop, const std::string& bbs, const std::string& ra, const std::string& alt,
                        const std::string& base) {
  return Crlf("2.1\n" + sysop + "\n" + bbs + "\n" + ra + "\n" + alt + "\nMISSING\n\n1\n2\n2\n" + base + "MAVIK.ASC\n" +
              base + "MAVIK.ANS\n" + base + "MAVIK.ALL\n" + base + "MAVIK.TOP\n30\n1\n");
}

// A fake CONFIG.RA: 3000 filler bytes, with minor then major version in the first two. The BBS
// name, sysop name and alternate path each go in as a length byte followed by their text at a
// fixed offset.
std::string ConfigRa(std::uint8_t major, std::uint8_t minor, const std::string& sysop, const std::string& bbs,
                     const std::string& alt) {
  std::string bytes(3000, '\xB0');
  bytes[0] = static_cast<char>(minor);
  bytes[1] = static_cast<char>(major);
  for (const auto& [offset, text] : {std::pair<std::size_t, std::string>{1258, bbs}, {1374, sysop}, {2630, alt}}) {
    bytes[offset] = static_cast<char>(text.size());
    bytes.replace(offset + 1, text.size(), text);
  }
  return bytes;
}

// Covers case, trailing backslash, bare drive, drive root, empty value, look-alike names and
// first-wins.
TEST(SetupDriverTest, TheRaVariableIsFoundInAnyCase) {
  struct Case {
    std::vector<const char*> environment;
    std::optional<std::string> ra;
  };
  const Case cases[] = {
      {{"HOME=/", "RA=C:\\RA", nullptr}, "C:\\RA"},
      {{"ra=c:\\bbs\\ra\\", nullptr}, "C:\\BBS\\RA"},
      {{"Ra=d:", nullptr}, "D:\\"},
      {{"RA=C:\\", nullptr}, "C:\\"},
      {{"RA=", nullptr}, ""},
      {{"RAX=C:\\X", "XRA=C:\\Y", "PATH=/bin:RA=1", nullptr}, std::nullopt},
      {{"RA=C:\\ONE", "RA=C:\\TWO", nullptr}, "C:\\ONE"},
      {{nullptr}, std::nullopt},
  };
  for (const Case& c : cases) EXPECT_EQ(RaDirectoryFromEnvironment(c.environment.data()), c.ra)
        << (c.environment[0] != nullptr ? c.environment[0] : "(empty)");
}

// With RA set, no prompt line or key is read; the whole file comes from the variable and the
// directories that exist.
TEST(SetupDriverTest, NewFileFromTheRaVariableIsWrittenBeforeTheFormOpens) {
  struct Case {
    const char* what;
    const char* env;
    std::vector<const char*> dirs;
    std::string expected;
  };
  const Case cases[] = {
      {"defaults", "RA=C:\\RA", {}, DefaultFile("", "", "C:\\RA", "", "C:\\RA\\")},
      {"trailing backslash and lower case", "ra=c:\\ra\\", {}, DefaultFile("", "", "C:\\RA", "", "C:\\RA\\")},
      {"CDROMLST before CDROM", "RA=C:\\RA", {"RA/CDROMLST", "RA/CDROM"},
       DefaultFile("", "", "C:\\RA", "C:\\RA\\CDROMLST", "C:\\RA\\")},
      {"CDROM", "RA=C:\\RA", {"RA/CDROM"}, DefaultFile("", "", "C:\\RA", "C:\\RA\\CDROM", "C:\\RA\\")},
      {"TXTFILES", "RA=C:\\RA", {"RA/TXTFILES"}, DefaultFile("", "", "C:\\RA", "", "C:\\RA\\TXTFILES\\")},
      {"a drive root", "RA=C:\\", {"CDROMLST"}, DefaultFile("", "", "C:\\", "C:\\CDROMLST", "C:\\")},
      {"a bare drive", "RA=c:", {}, DefaultFile("", "", "C:\\", "", "C:\\")},
  };
  for (const Case& c : cases) {
    RunUnderTest t;
    t.Env("HOME=/nowhere");
    t.Env(c.env);
    for (const char* dir : c.dirs) t.drive.MakeDir(dir);
    // The form opens on the file as written: Esc, then Save.
    t.FormKeys({key::kEsc, key::kEnter});
    EXPECT_EQ(t.Run(), 0) << c.what;
    EXPECT_EQ(t.drive.Read("MAVIK.CFG"), c.expected) << c.what;
    EXPECT_EQ(t.console.linesRead + t.console.keysRead, 0) << c.what;
    // A successful save leaves no temporary file behind.
    EXPECT_FALSE(t.drive.Exists("mavik.tmp"));
  }
}

TEST(SetupDriverTest, TheRaDirectoryIsAskedForWithoutTheVariable) {
  struct Case {
    std::deque<std::string> answer;
    const char* ra;
    const char* base;
  };
  const Case cases[] = {
      {{"c:\\bbs\\ra"}, "C:\\BBS\\RA", "C:\\BBS\\RA\\"},
      {{""}, "C:\\RA", "C:\\RA\\"},
      {{}, "C:\\RA", "C:\\RA\\"},  // the end of input answers as Enter does
      {{"d:"}, "D:\\", "D:\\"},
      {{"c:\\ra\\"}, "C:\\RA\\", "C:\\RA\\"},  // a typed backslash stays, but is not doubled
  };
  for (const Case& c : cases) {
    RunUnderTest t;
    t.console.lines = c.answer;
    t.FormKeys({key::kEsc, platform::CharacterKey('s')});
    EXPECT_EQ(t.Run(), 0);
    EXPECT_EQ(t.drive.Read("MAVIK.CFG"), DefaultFile("", "", c.ra, "", c.base)) << c.ra;
    EXPECT_EQ(t.console.linesRead, 1);
    EXPECT_EQ(t.console.keysRead, 0);
  }
  // Without a terminal, the run fails after the file is written; the screen keeps the prompt
  // lines, the echoed answer and the two red lines in order.
  RunUnderTest t;
  t.console.lines.push_back("c:\\bbs");
  t.console.terminal = false;  // the screen stays as the line steps left it
  EXPECT_EQ(t.Run(), 1);
  EXPECT_TRUE(TextAt(*t.screen, 1, 1, "This program will automatically configure Mavikline for your system as", kCyan));
  EXPECT_TRUE(TextAt(*t.screen, 1, 2, "much as possible.  Since the RA environment variable was not found ...", kCyan));
  EXPECT_EQ(t.Row(3), "");
  EXPECT_TRUE(TextAt(*t.screen, 1, 4, "Enter the pathname of your RA directory:  ", kWhite));
  // The prompt is 42 characters, so the echo begins at column 43.
  EXPECT_TRUE(TextAt(*t.screen, 43, 4, "c:\\bbs", 0x07)) << "the answer right after the prompt";
  EXPECT_TRUE(TextAt(*t.screen, 1, 5, "mavikcfg needs a terminal: its input and output must not be redirected.", kRed));
  EXPECT_TRUE(TextAt(*t.screen, 1, 6, "The form did not open; the configuration file is left as it is now.", kRed));
  EXPECT_TRUE(t.drive.Exists("MAVIK.CFG")) << "created before the form; not a terminal keeps it";
}

// CONFIG.RA 1.10 and 1.11 are taken without a question, while 2.0 asks and only Y takes the data.
// N falls back to the CDROM guess. The stored alternate path "\LISTS\" is expected as "C:\LISTS".
TEST(SetupDriverTest, ConfigRaFillsTheNamesAndTheAlternatePath) {
  struct Case {
    const char* what;
    std::uint8_t major, minor;
    std::uint16_t answer;
    bool taken;
  };
  const Case cases[] = {
      {"1.11", 0x01, 0x11, 0, true},
      {"1.10", 0x01, 0x10, 0, true},
      {"2.0, answered Y", 0x02, 0x00, platform::CharacterKey('Y'), true},
      {"2.0, answered N", 0x02, 0x00, platform::CharacterKey('N'), false},
  };
  for (const Case& c : cases) {
    RunUnderTest t;
    t.Env("RA=C:\\RA");
    t.drive.MakeDir("RA/CDROM");
    t.drive.Write("RA/CONFIG.RA", ConfigRa(c.major, c.minor, "Sam Sysop", "The BBS", "\\LISTS\\"));
    t.console.keys.push_back(c.answer);
    t.FormKeys({key::kEsc, key::kEnter});
    EXPECT_EQ(t.Run(), 0) << c.what;
    const std::string expected = c.taken ? DefaultFile("Sam Sysop", "The BBS", "C:\\RA", "C:\\LISTS", "C:\\RA\\")
                                         : DefaultFile("", "", "C:\\RA", "C:\\RA\\CDROM", "C:\\RA\\");
    EXPECT_EQ(t.drive.Read("MAVIK.CFG"), expected) << c.what;
    // An answer of 0 marks the versions for which no key should be read.
    EXPECT_EQ(t.console.keysRead, c.answer == 0 ? 0 : 1) << c.what;
  }
}

using platform::testing::MakeSocket;

// A socket exists but cannot be read as a file, which gives the errors these messages carry; in
// the first case, nothing is written and the form never opens.
TEST(SetupDriverTest, FilesThatExistButCannotBeReadStopTheRunWithTheirName) {
  {
    RunUnderTest t;
    t.Env("RA=C:\\RA");
    MakeSocket(t.drive.Host("RA/config.ra"));
    EXPECT_EQ(t.Run(), 1);
    EXPECT_TRUE(TextAt(*t.screen, 1, 1, "\"C:\\RA\\config.ra\" could not be read:", kRed));
    EXPECT_TRUE(TextAt(*t.screen, 1, 2, "No such device or address.  No configuration file was written.", kRed));
    EXPECT_FALSE(t.drive.Exists("MAVIK.CFG"));
    EXPECT_FALSE(t.console.formOpened);
  }
  {
    RunUnderTest t;
    MakeSocket(t.drive.Host("MAVIK.CFG"));
    EXPECT_EQ(t.Run(), 1);
    EXPECT_TRUE(TextAt(*t.screen, 1, 1, "The configuration file \"C:\\MAVIK.CFG\" could not be read:", kRed));
    EXPECT_FALSE(t.console.formOpened);
  }
}

// Abort through the box: Right then Enter, or 'a' directly. A new file is deleted, and the screen
// is cleared with the cursor shown. An existing file stays byte for byte, even after 'X' was
// typed.
TEST(SetupDriverTest, AbortRemovesAFileCreatedInThisRunOnly) {
  {
    RunUnderTest t;
    t.Env("RA=C:\\RA");
    t.FormKeys({platform::CharacterKey('X'), key::kEsc, key::kRight, key::kEnter});
    EXPECT_EQ(t.Run(), 0);
    EXPECT_FALSE(t.drive.Exists("MAVIK.CFG"));
    EXPECT_FALSE(t.screen->At(1, 1).ch != ' ') << "the screen is cleared";
    EXPECT_TRUE(t.screen->cursorVisible());
  }
  {
    RunUnderTest t;
    const std::string old = DefaultFile("Sam", "BBS", "C:\\RA", "", "C:\\RA\\");
    t.drive.Write("MAVIK.CFG", old);
    t.FormKeys({platform::CharacterKey('X'), key::kEsc, platform::CharacterKey('a')});
    EXPECT_EQ(t.Run(), 0);
    EXPECT_EQ(t.drive.Read("MAVIK.CFG"), old);
  }
}

// The first Esc opens the box and the second goes back to the form. '!' edits the sysop name and
// Backspace the BBS name, then S saves. The extra line after the settings is not written back.
TEST(SetupDriverTest, EscInTheBoxGoesBackToTheFormAndSaveWritesTheEdits) {
  RunUnderTest t;
  t.drive.Write("MAVIK.CFG", DefaultFile("Sam", "BBS", "C:\\RA", "", "C:\\RA\\") + "a line after the settings\r\n");
  t.FormKeys({key::kEsc, key::kEsc, platform::CharacterKey('!'), key::kDown, key::kBackspace, key::kEsc,
              platform::CharacterKey('S')});
  EXPECT_EQ(t.Run(), 0);
  EXPECT_EQ(t.drive.Read("MAVIK.CFG"), DefaultFile("Sam!", "BB", "C:\\RA", "", "C:\\RA\\"));
}

// Tab twice reaches the RA directory field; F10 opens the box from inside the field and Enter
// saves the value still being edited.
TEST(SetupDriverTest, AValueEditedInsideItsFieldIsSavedFromTheBoxThatF10Opens) {
  RunUnderTest t;
  t.drive.Write("MAVIK.CFG", DefaultFile("Sam", "BBS", "C:\\RA", "", "C:\\RA\\"));
  // The RA directory: "C:\RA" becomes "D:\RA2" by Home, Delete, D, End, 2.
  t.FormKeys({key::kTab, key::kTab, key::kHome, key::kDelete, platform::CharacterKey('D'), key::kEnd,
              platform::CharacterKey('2'), key::kF10, key::kEnter});
  EXPECT_EQ(t.Run(), 0);
  EXPECT_EQ(t.drive.Read("MAVIK.CFG"), DefaultFile("Sam", "BBS", "D:\\RA2", "", "C:\\RA\\"));
}

// A 120-character name survives an edit of another field unchanged.
TEST(SetupDriverTest, OverLongHandEditedValuesAreSavedWhole) {
  RunUnderTest t;
  const std::string name(120, 'N');
  std::string file = DefaultFile(name, "BBS", "C:\\RA", "", "C:\\RA\\");
  t.drive.Write("MAVIK.CFG", file);
  t.FormKeys({key::kDown, platform::CharacterKey('!'), key::kEsc, key::kEnter});
  EXPECT_EQ(t.Run(), 0);
  EXPECT_EQ(t.drive.Read("MAVIK.CFG"), DefaultFile(name, "BBS!", "C:\\RA", "", "C:\\RA\\"));
}

TEST(SetupDriverTest, AFailedSaveSaysWhyInTheHelpWindowAndKeepsTheForm) {
  RunUnderTest t;
  const std::string old = DefaultFile("Sam", "BBS", "C:\\RA", "", "C:\\RA\\");
  t.drive.Write("MAVIK.CFG", old);
  // A directory named mavik.tmp blocks the write, so the save fails and the form opens again.
  t.drive.MakeDir("mavik.tmp");  // the new file cannot be written beside the old one
  t.FormKeys({platform::CharacterKey('!'), key::kEsc, platform::CharacterKey('s')});
  // The keys run out on the form, which is open again after the failure.
  EXPECT_EQ(platform::RunMain([&] {
              try {
                RunSetup(t.run, {"C:\\MAVIK.CFG"}, *t.screen, t.console, t.environment.data());
              } catch (const platform::testing::KeyScriptEnded&) {
              }
            }),
            0);
  EXPECT_EQ(t.drive.Read("MAVIK.CFG"), old);
  EXPECT_EQ(t.run.settings.Line(2), "Sam!") << "nothing typed is lost";
  EXPECT_TRUE(TextAt(*t.screen, 27, 18, "[ Help And Example Window ]", kWhite));
  EXPECT_TRUE(TextAt(*t.screen, 3, 20, "The changes could not be saved in C:\\MAVIK.CFG:", kRed));
  EXPECT_TRUE(TextAt(*t.screen, 3, 21, "Is a directory.", kRed));
  EXPECT_TRUE(TextAt(*t.screen, 3, 22, "The file on disk is as it was.  Esc opens the Save/Abort box again.", kRed));
  EXPECT_TRUE(TextAt(*t.screen, 29, 3, "Sam!", 0x1F)) << "field 1 active again";
  EXPECT_TRUE(testing::BlankAt(*t.screen, 1, 80, 19, 0x07)) << "the box is gone";
  EXPECT_TRUE(testing::BlankAt(*t.screen, 27, 53, 21, 0x07)) << "the box is gone";
}

// A break while the form is open goes through Abort: a file new in this run is removed, while an
// existing one is kept, even after the box was opened and closed.
TEST(SetupDriverTest, ABreakWhileTheFormIsOpenAbortsTheRun) {
  {
    RunUnderTest t;
    t.Env("RA=C:\\RA");
    t.console.formKeys.breakAtEnd = true;
    t.FormKeys({platform::CharacterKey('X')});
    EXPECT_EQ(t.Run(), 0);
    EXPECT_FALSE(t.drive.Exists("MAVIK.CFG")) << "a file created in this run goes";
    EXPECT_TRUE(t.screen->cursorVisible());
  }
  {
    RunUnderTest t;
    const std::string old = DefaultFile("Sam", "BBS", "C:\\RA", "", "C:\\RA\\");
    t.drive.Write("MAVIK.CFG", old);
    t.console.formKeys.breakAtEnd = true;
    t.FormKeys({platform::CharacterKey('X'), key::kEsc, key::kEsc});
    EXPECT_EQ(t.Run(), 0);
    EXPECT_EQ(t.drive.Read("MAVIK.CFG"), old);
  }
}

// Only a first line not starting with "2." gets the v2.X notice and its key wait. Every case gets
// the version refusal, exit code 0, an untouched file and no form.
TEST(SetupDriverTest, OldAndUnknownVersionsAreRefusedWithTheirMessages) {
  struct Case {
    const char* what;
    std::string bytes;
    bool versionOneMessage;
  };
  const Case cases[] = {
      {"version 1", "1.5\r\nSam\r\n", true},
      {"an empty file", "", true},
      {"2.1 with a trailing blank", "2.1 \r\nSam\r\n", false},
      {"2.2", "2.2\r\n", false},
  };
  for (const Case& c : cases) {
    RunUnderTest t;
    t.drive.Write("MAVIK.CFG", c.bytes);
    t.console.keys.push_back(key::kEnter);
    EXPECT_EQ(t.Run(), 0) << c.what;
    EXPECT_EQ(t.drive.Read("MAVIK.CFG"), c.bytes) << c.what;
    EXPECT_FALSE(t.console.formOpened) << c.what;
    EXPECT_EQ(t.console.keysRead, c.versionOneMessage ? 1 : 0) << c.what;
    int row = 1;
    if (c.versionOneMessage) {
      EXPECT_TRUE(TextAt(*t.screen, 1, 1, "A configuration file was found, but it is not for Mavikline v2.X,", kCyan));
      EXPECT_TRUE(
          TextAt(*t.screen, 1, 2, "so you will have to use Mavikline Delete (MAVIKDEL.EXE) to remove your", kCyan));
      EXPECT_TRUE(TextAt(*t.screen, 1, 3, "old headers prior to running this version of Mavikline.", kCyan));
      EXPECT_EQ(t.Row(4), "");
      EXPECT_TRUE(TextAt(*t.screen, 1, 5, "Press [Enter] to continue. ", kYellow));
      row = 6;
    }
    SCOPED_TRACE(c.what);
    EXPECT_TRUE(TextAt(*t.screen, 1, row, "The configuration file was found, but it is not for this version of", kCyan));
    EXPECT_TRUE(TextAt(*t.screen, 1, row + 1, "Mavikline (v2.1) or the last version (v2.0).", kCyan));
    EXPECT_TRUE(
        TextAt(*t.screen, 1, row + 2, "Delete your present configuration file and run this program again.", kCyan));
    EXPECT_TRUE(TextAt(*t.screen, 1, row + 3,
                       "(you may want to write down information from it before you delete it)", kYellow));
    EXPECT_EQ(t.Row(row + 4), "");
    EXPECT_TRUE(TextAt(*t.screen, 1, row + 5,
                       "This program will automatically reconfigure Mavikline for your system as", kWhite));
    EXPECT_TRUE(TextAt(*t.screen, 1, row + 6,
                       "much as possible.  Have your RA environment variable set for best results.", kWhite));
    EXPECT_EQ(t.Row(row + 7), "");
    // The cursor ends on the row after the final blank line.
    EXPECT_EQ(t.screen->cursorRow(), row + 8);
  }
}

// Judged by the expected bytes, the upgrade sets version 2.1, changes two values and appends a
// trailing 1. Abort afterwards keeps the upgraded file because it was not created in this run.
TEST(SetupDriverTest, AVersionTwoZeroFileIsUpgradedBeforeTheForm) {
  RunUnderTest t;
  t.drive.Write("MAVIK.CFG", Crlf("2.0\nSam\nBBS\nC:\\RA\n\nMISSING\n3\n0\n4\n3\nA\nB\nC\nD\n14\n"));
  t.FormKeys({platform::CharacterKey('x'), key::kEsc, key::kRight, key::kEnter});
  EXPECT_EQ(t.Run(), 0);
  // Abort after an upgrade leaves the upgraded file.
  EXPECT_EQ(t.drive.Read("MAVIK.CFG"), Crlf("2.1\nSam\nBBS\nC:\\RA\n\nMISSING\n3\n0\n3\n2\nA\nB\nC\nD\n14\n1\n"));
  EXPECT_FALSE(t.drive.Exists("mavik.tmp"));
}

// 49 characters fit. With six over-long paths, the messages sit on rows 1, 3, 5, 7, 9 and 11 with
// blanks between, then the edit advice comes on rows 12 and 13. The file is left unchanged.
TEST(SetupDriverTest, PathsLongerThanTheirFieldsStopTheRunBeforeTheForm) {
  const std::string ra49 = "C:\\" + std::string(46, 'R');
  const std::string ra50 = ra49 + "R";
  {
    RunUnderTest t;
    Settings s;
    s.Line(4) = ra49;
    s.Line(13) = std::string(49, 'M');
    t.drive.Write("MAVIK.CFG", ConfigFileBytes(s));
    t.FormKeys({key::kEsc, key::kEnter});
    EXPECT_EQ(t.Run(), 0);
    EXPECT_TRUE(t.console.formOpened) << "49 characters fit";
  }
  RunUnderTest t;
  Settings s;
  s.Line(4) = ra50;
  s.Line(5) = std::string(60, 'A');
  s.Line(11) = std::string(50, 'B');
  s.Line(12) = std::string(50, 'N');
  s.Line(13) = std::string(50, 'M');
  s.Line(14) = std::string(50, 'T');
  s.Line(2) = std::string(80, 'S');  // no length test for the names
  const std::string bytes = ConfigFileBytes(s);
  t.drive.Write("MAVIK.CFG", bytes);
  EXPECT_EQ(t.Run(), 0);
  EXPECT_FALSE(t.console.formOpened);
  EXPECT_EQ(t.drive.Read("MAVIK.CFG"), bytes);
  const char* messages[] = {
      "Pathname of RA directory is too long for configuration program.",
      "Pathname of Alternate File List path is too long for configuration program.",
      "Pathname of ASCII bulletin is too long for this configuration program.",
      "Pathname of ANSI bulletin is too long for this configuration program.",
      "Pathname of Master Filelist is too long for this configuration program.",
      "Pathname of Top of Master Filelist is too long for this configuration program.",
  };
  int row = 1;
  for (const char* message : messages) {
    EXPECT_TRUE(TextAt(*t.screen, 1, row, message, kRed));
    // No blank follows the last message; the advice starts right on row 12.
    if (row < 11) {
      EXPECT_EQ(t.Row(row + 1), "");
    }
    row += 2;
  }
  EXPECT_TRUE(TextAt(*t.screen, 1, 12, "Edit the configuration file with your favorite text editor.", kWhite));
  EXPECT_TRUE(TextAt(*t.screen, 1, 13, "See MAVIK.DOC for format of MAVIK.CFG.", kWhite));
  EXPECT_EQ(t.Row(14), "");
}

// Arguments ending in ':' or '\' end the run with code 0, the help text and no file.
TEST(SetupDriverTest, APathArgumentEndingInAColonOrBackslashIsRefused) {
  for (const char* argument : {"D:\\", "D:", "C:\\BBS\\"}) {
    RunUnderTest t;
    EXPECT_EQ(t.Run({argument}), 0);
    EXPECT_FALSE(t.console.formOpened);
    EXPECT_TRUE(TextAt(*t.screen, 1, 1,
                       "You must specify the full file pathname (including the file) if you want", kCyan));
    EXPECT_TRUE(TextAt(*t.screen, 1, 2,
                       "to create/modify a configuration file other than \"MAVIK.CFG\" in your present", kCyan));
    EXPECT_TRUE(TextAt(*t.screen, 1, 3, "directory.", kCyan));
    EXPECT_TRUE(TextAt(*t.screen, 13, 3, "For example:    MAVIKCFG D:\\MAVIK_02.CFG", kYellow));
    EXPECT_TRUE(testing::BlankAt(*t.screen, 11, 12, 3, 0x07));
    EXPECT_EQ(t.Row(4), "");
    EXPECT_EQ(t.screen->cursorRow(), 5);
    EXPECT_FALSE(t.drive.Exists("MAVIK.CFG"));
  }
  RunUnderTest t;
  t.Env("RA=C:\\RA");
  t.drive.MakeDir("BBS");
  t.FormKeys({key::kEsc, key::kEnter});
  // A full file path is accepted, and the second argument is ignored.
  EXPECT_EQ(t.Run({"C:\\BBS\\MAVIK.CFG", "ignored"}), 0);
  EXPECT_TRUE(t.drive.Exists("BBS/MAVIK.CFG"));
}

}  // namespace
}  // namespace setup
