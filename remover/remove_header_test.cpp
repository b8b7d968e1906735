/*
 * RemoveHeader runs on real files in a fresh temporary directory, and the tests check what it
 * leaves: the rewritten list byte for byte, the one area row on a 25-row headless screen with its
 * status colour, the exit code from platform::RunMain, and which files remain. Helpers build the
 * v1 block, the v2 block and the standard header byte by byte with CR LF ends. RemovalCases pairs
 * each input with its expected list. The error cases point the list or the backup at paths that
 * fail, then check that files.bbs keeps its bytes.
 */
#include "remover/remove_header.h"

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <string_view>
#include <vector>

#include <gtest/gtest.h>

#include "platform/process.h"
#include "platform/text_screen.h"

namespace remover {
namespace {

namespace fs = std::filesystem;

// Puts a CR before every LF, so "A\nB\n" becomes "A\r\nB\r\n"; a CR already present is not looked
// at.
std::string CRLF(std::string_view text) {
  std::string out;
  for (const char ch : text) {
    if (ch == '\n') out += '\r';
    out += ch;
  }
  return out;
}

// Shows control bytes, bytes from 0x7F up and the backslash itself as \xNN, so failure messages
// show line ends as \x0D\x0A and a literal "\x" cannot pass for an escape.
std::string Printable(std::string_view bytes) {
  std::string out;
  for (const unsigned char ch : bytes) {
    if (ch >= 0x20 && ch < 0x7F && ch != '\\') {
      out += static_cast<char>(ch);
    } else {
      char hex[8];
      std::snprintf(hex, sizeof hex, "\\x%02X", ch);
      out += hex;
    }
  }
  return out;
}

// A v2.X block as the generator writes it: lines of 78 characters, the last
// followed by the end mark, CR LF after each.
std::string V2Block(int lines) {
  std::string block;
  for (int i = 1; i <= lines; ++i) {
    block += std::string(78, i == 1 ? '=' : ' ');
    if (i == lines) block += '\xFF';
    block += "\r\n";
  }
  return block;
}

// A line whose text (newline not counted) is `length` characters, with
// `title` from index 63.
std::string TitleLine(std::size_t length, std::string_view title, std::size_t at = 63) {
  std::string line(at, ' ');
  line += title;
  line.resize(length, ' ');
  return line + "\r\n";
}

// A first-version block: nine lines, the product name on the third.
std::string V1Block() {
  std::string block;
  for (int i = 1; i <= 9; ++i) block += i == 3 ? TitleLine(78, "Mavikline v1.0") : std::string(78, '-') + "\r\n";
  return block;
}

std::string Fit(std::string text) {
  text.resize(78, ' ');
  return text;
}

// Today's ASCII standard header: nine lines, "Mavikline v2.1" from index 63
// of line 3, the end mark after line 9.
std::string StandardHeader() {
  const std::string rule = " " + std::string(77, '=');
  const std::string dash = " " + std::string(77, '-');
  return CRLF(rule + "\n" +                                                   //
              Fit(" \xFF" + std::string(31, ' ') + "The Test BBS") + "\n" +  //
              Fit(Fit(" \xFF" + std::string(35, ' ') + "Games").substr(0, 63) + "Mavikline v2.1") + "\n" +
              dash + "\n" +  //
              Fit("       Number of Files:           2         Last update:   12-12-26  02:05 PM") + "\n" +
              Fit("       Number of Bytes:        1234         Access level:         10") + "\n" +  //
              dash + "\n" +                                                                           //
              Fit("  File Name |  Size |  Date   |D/L| File Description") + "\n" +                    //
              rule + "\xFF\n");
}

// The list's own lines, a space-led continuation and a separator among them, which every case
// expects back unchanged.
const std::string kBody = CRLF("FILE1.ZIP     The first file\n               continued\n-- separator --\nFILE2.ZIP     The second\n");

class RemoveHeaderTest : public ::testing::Test {
 protected:
  void SetUp() override {
    const char* base = std::getenv("TMPDIR");
    std::string pattern = std::string(base != nullptr && *base != '\0' ? base : "/tmp") + "/mavikdel-XXXXXX";
    ASSERT_NE(mkdtemp(pattern.data()), nullptr) << std::strerror(errno);
    dir_ = pattern;
  }
  void TearDown() override { fs::remove_all(dir_); }

  struct Outcome {
    int exitCode = -1;
    std::vector<std::string> rows;  ///< screen rows up to the cursor's, trailing blanks trimmed
    std::uint8_t statusAttr = 0;    ///< attribute at column 50 of the area's row
  };

  // Runs RemoveHeader on files.bbs holding `list`, as area 12 "Games".
  Outcome Remove(std::string_view list, int version, bool keepBackup = false) {
    Write("files.bbs", list);
    return RemoveAt(Path("files.bbs"), Path("files.bak"), version, keepBackup);
  }

  Outcome RemoveAt(const std::string& listPath, const std::string& backupPath, int version, bool keepBackup) {
    RemoverRun run;
    run.screen = platform::OpenHeadlessScreen(25);
    run.settings.keepBackupFiles = keepBackup;
    run.area.areaNumber = 12;
    run.area.areaName = "Games";
    run.area.listPath = listPath;
    run.area.backupPath = backupPath;
    Outcome outcome;
    outcome.exitCode = platform::RunMain([&run, version] { RemoveHeader(run, version); });
    EXPECT_FALSE(run.areaInProgress);
    // Only rows above the cursor count: after one area line and its break the cursor is on row 2,
    // so a good run gives exactly row 1.
    for (int row = 1; row < run.screen->cursorRow(); ++row) {
      std::string text = run.screen->RowText(row);
      // For an all-blank row find_last_not_of gives npos, and npos + 1 wraps to 0, leaving the
      // empty string the error cases expect.
      text.erase(text.find_last_not_of(' ') + 1);
      outcome.rows.push_back(text);
    }
    // The number takes columns 1 to 5, the dots 6 to 9 and the 41-wide name 10 to 50; the status
    // starts on column 50, overwriting the name field's last column.
    outcome.statusAttr = run.screen->At(50, 1).attr;
    return outcome;
  }

  std::string Path(std::string_view name) const { return dir_ + "/" + std::string(name); }
  void Write(std::string_view name, std::string_view bytes) const {
    std::ofstream(Path(name), std::ios::binary | std::ios::trunc).write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
  }
  std::string Read(std::string_view name) const {
    std::ifstream in(Path(name), std::ios::binary);
    std::ostringstream bytes;
    bytes << in.rdbuf();
    return bytes.str();
  }
  std::vector<std::string> Names() const {
    std::vector<std::string> names;
    for (const auto& entry : fs::directory_iterator(dir_)) names.push_back(entry.path().filename().string());
    std::sort(names.begin(), names.end());
    return names;
  }

  std::string dir_;
};

const std::string kFoundRow = "  12 ... Games                                   Deleting header ...";
const std::string kNotFoundRow = "  12 ... Games                                   No header found";

struct Case {
  std::string what;
  int version = 2;
  std::string list;
  std::string expected;
  // Picks both the expected row and the status attribute: 15 when found, 14 when not.
  bool headerFound = false;
};

std::vector<Case> RemovalCases() {
  std::vector<Case> cases;
  for (int lines = 1; lines <= 15; ++lines) {
    cases.push_back({"v2 block of " + std::to_string(lines) + " lines", 2, V2Block(lines) + kBody, kBody, true});
  }
  std::string fifteenLines;
  for (int i = 1; i <= 15; ++i) fifteenLines += "LINE" + std::to_string(i) + ".ZIP\r\n";
  cases.push_back({"v2 end mark first on line 16", 2, fifteenLines + V2Block(1) + kBody,
                   fifteenLines + V2Block(1) + kBody, false});
  cases.push_back({"v2 block after 14 other lines", 2, fifteenLines.substr(0, fifteenLines.rfind("LINE15")) + V2Block(1) + kBody,
                   kBody, true});
  // 78 dashes and an 'x' make 79 characters, with no 0xFF at index 78.
  const std::string noMark = std::string(78, '-') + "x\r\n" + kBody;
  cases.push_back({"v2 80 characters without the end mark at index 78", 2, noMark, noMark, false});
  // The mark counts only when it ends the line; here an 'x' follows it.
  const std::string longer = std::string(78, '-') + "\xFFx\r\n" + kBody;
  cases.push_back({"v2 end mark at index 78 with more characters after it", 2, longer, longer, false});
  cases.push_back({"v2 end-mark line without its newline", 2, std::string(78, '-') + "\xFF", std::string(78, '-') + "\xFF",
                   false});
  cases.push_back({"v2 block with LF line ends", 2, std::string(78, ' ') + "\n" + std::string(78, '-') + "\xFF\n" + "A.ZIP\n",
                   "A.ZIP\r\n", true});
  // Pieces of a line over 255 characters count as lines of their own.
  const std::string fourteenPieces = std::string(13 * 255 + 10, 'a') + "\r\n";
  // 13 * 255 + 10 characters read as 14 pieces, so the mark line is the 15th piece and still
  // found.
  cases.push_back({"v2 end line is the 15th piece", 2, fourteenPieces + V2Block(1) + kBody, kBody, true});
  const std::string fifteenPieces = std::string(14 * 255 + 10, 'a') + "\r\n";
  cases.push_back({"v2 end line is the 16th piece", 2, fifteenPieces + V2Block(1) + kBody,
                   fifteenPieces + V2Block(1) + kBody, false});
  cases.push_back({"v2 mode leaves a v1 block", 2, V1Block() + kBody, V1Block() + kBody, false});

  cases.push_back({"v1 block", 1, V1Block() + kBody, kBody, true});
  // Nine lines are dropped, and "10" is the first line kept.
  cases.push_back({"v1 third line of 76 characters with its newline", 1,
                   CRLF("a\nb\n") + TitleLine(75, "Mav") + CRLF("4\n5\n6\n7\n8\n9\n10\n"), CRLF("10\n"), true});
  const std::string short75 = CRLF("a\nb\n") + TitleLine(74, "Mav") + CRLF("4\n5\n6\n7\n8\n9\n10\n");
  cases.push_back({"v1 third line of 75 characters with its newline", 1, short75, short75, false});
  // The name must start at exactly index 63 and match case: one column either way, or lower case,
  // removes nothing.
  const std::string at62 = CRLF("a\nb\n") + TitleLine(78, "Mavikline", 62) + kBody;
  cases.push_back({"v1 product name at index 62", 1, at62, at62, false});
  const std::string at64 = CRLF("a\nb\n") + TitleLine(78, "Mavikline", 64) + kBody;
  cases.push_back({"v1 product name at index 64", 1, at64, at64, false});
  const std::string lower = CRLF("a\nb\n") + TitleLine(78, "mavikline") + kBody;
  cases.push_back({"v1 product name in lower case", 1, lower, lower, false});
  cases.push_back({"v1 list of two lines", 1, CRLF("A.ZIP\nB.ZIP\n"), CRLF("A.ZIP\nB.ZIP\n"), false});
  cases.push_back({"v1 empty list", 1, "", "", false});
  // A matching list that ends before nine lines is all header and comes back empty.
  cases.push_back({"v1 matching list of three lines", 1, CRLF("a\nb\n") + TitleLine(78, "Mavikline v1.0"), "", true});
  cases.push_back({"v1 matching list of five lines", 1, V1Block().substr(0, 5 * 80), "", true});
  cases.push_back({"v1 mode takes a current standard header", 1, StandardHeader() + kBody, kBody, true});
  cases.push_back({"v1 mode leaves a v2 block of two lines", 1, V2Block(2) + kBody, V2Block(2) + kBody, false});
  // The 510 'a' characters have no line end, so they run into the title line and its text becomes
  // the third piece, with "Mav" still at index 63.
  const std::string twoPieces = std::string(2 * 255, 'a');
  cases.push_back({"v1 third line is the third piece", 1, twoPieces + TitleLine(78, "Mavikline v1.0") + CRLF("4\n5\n6\n7\n8\n9\n10\n"),
                   CRLF("10\n"), true});

  // The list's own lines come back as DOS text, in both modes.
  for (int version : {1, 2}) {
    const std::string v = " (v" + std::to_string(version) + ")";
    // A CR not followed by LF is dropped: "x\r\r\n" keeps one CR, and "B\rC" becomes "BC".
    cases.push_back({"stray carriage returns dropped" + v, version, "A.ZIP x\r\r\nB\rC.ZIP\r\n", "A.ZIP x\r\nBC.ZIP\r\n", false});
    cases.push_back({"LF becomes CR LF" + v, version, "A.ZIP one\n two\nB.ZIP\n", CRLF("A.ZIP one\n two\nB.ZIP\n"), false});
    // Ctrl-Z (0x1A) ends the text, so C.ZIP is not copied.
    cases.push_back({"nothing after Ctrl-Z" + v, version, "A.ZIP\r\nB.ZIP\r\n\x1A" "C.ZIP\r\n", CRLF("A.ZIP\nB.ZIP\n"), false});
    cases.push_back({"last line without its newline" + v, version, "A.ZIP\r\nB.ZIP", "A.ZIP\r\nB.ZIP", false});
    const std::string longLine = "A.ZIP " + std::string(600, 'd') + "\r\n";
    // 606 characters read as pieces of 255, 255 and 96, yet come back as one line.
    cases.push_back({"line of 606 characters comes back whole" + v, version, longLine, longLine, false});
  }
  return cases;
}

// With keepBackup false, each case must exit with 0, draw one area row and leave only files.bbs.
TEST_F(RemoveHeaderTest, RemovesExactlyTheHeaderBlock) {
  for (const Case& c : RemovalCases()) {
    SCOPED_TRACE(c.what + "; list: " + Printable(c.list.substr(0, 400)));
    const Outcome outcome = Remove(c.list, c.version);
    EXPECT_EQ(outcome.exitCode, 0);
    EXPECT_EQ(Printable(Read("files.bbs")), Printable(c.expected));
    ASSERT_EQ(outcome.rows.size(), 1u);
    EXPECT_EQ(outcome.rows[0], c.headerFound ? kFoundRow : kNotFoundRow);
    EXPECT_EQ(outcome.statusAttr, c.headerFound ? 15 : 14);
    EXPECT_EQ(Names(), std::vector<std::string>{"files.bbs"}) << "no backup, no temporary file";
  }
}

// Attribute 11 covers the number and the name, 3 the dots, and 15 "Deleting header ..." in columns
// 50 to 68.
TEST_F(RemoveHeaderTest, AreaLineColours) {
  RemoverRun run;
  run.screen = platform::OpenHeadlessScreen(25);
  run.area = {7, "Games", "", Path("files.bbs"), Path("files.bak"), 0};
  Write("files.bbs", V2Block(1));
  ASSERT_EQ(platform::RunMain([&run] { RemoveHeader(run, 2); }), 0);
  const platform::TextScreen& screen = *run.screen;
  struct Span {
    int first;
    int last;
    std::uint8_t attr;
  };
  for (const Span& span : {Span{1, 5, 11}, Span{6, 9, 3}, Span{10, 49, 11}, Span{50, 68, 15}}) {
    for (int column = span.first; column <= span.last; ++column) {
      EXPECT_EQ(screen.At(column, 1).attr, span.attr) << "column " << column;
    }
  }
  EXPECT_EQ(screen.cursorRow(), 2);
  EXPECT_EQ(screen.cursorColumn(), 1);
}

// The backup keeps the original bytes, the stray CR included, while the new list gets CR LF ends.
TEST_F(RemoveHeaderTest, KeepBackupFilesKeepsTheOldListAsItWas) {
  const std::string list = V2Block(9) + "A.ZIP\nB.ZIP\r\r\n";
  const Outcome outcome = Remove(list, 2, true);
  EXPECT_EQ(outcome.exitCode, 0);
  EXPECT_EQ(Read("files.bbs"), CRLF("A.ZIP\nB.ZIP\n"));
  EXPECT_EQ(Printable(Read("files.bak")), Printable(list));
  EXPECT_EQ(Names(), (std::vector<std::string>{"files.bak", "files.bbs"}));
}

TEST_F(RemoveHeaderTest, ErrorsLeaveTheListAsItWas) {
  struct ErrorCase {
    std::string what;
    std::string listName;    ///< below the temporary directory
    std::string backupName;  ///< below the temporary directory
    std::vector<std::string> rows;
  };
  // The second message line is expected to be indented by 13 spaces, followed by the system's text
  // for ENOENT.
  const std::string noSuchFile = std::string(13, ' ') + std::strerror(ENOENT);
  const std::vector<ErrorCase> cases = {
      {"list cannot be read", "missing.bbs", "files.bak", {"ERROR!!   -> Couldn't read temporary file.", noSuchFile}},
      {"new list cannot be created", "files.bbs", "nodir/files.bak",
       {"ERROR!!   -> Cannot write to a new '" + Path("files.bbs") + "'.", noSuchFile}},
  };
  const std::string list = V2Block(2) + kBody;
  for (const ErrorCase& c : cases) {
    SCOPED_TRACE(c.what);
    Write("files.bbs", list);
    const Outcome outcome = RemoveAt(Path(c.listName), Path(c.backupName), 2, false);
    EXPECT_EQ(outcome.exitCode, 2);
    // The messages, then the line break of FinishRemover.
    std::vector<std::string> expected = c.rows;
    expected.push_back("");
    EXPECT_EQ(outcome.rows, expected);
    // In both cases files.bbs keeps its bytes and no other file remains.
    EXPECT_EQ(Read("files.bbs"), list);
    EXPECT_EQ(Names(), std::vector<std::string>{"files.bbs"});
  }
}

}  // namespace
}  // namespace remover
