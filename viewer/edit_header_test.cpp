/*
 * Tests the E key from start to finish. Each test builds an Installation of header files, names a
 * shell script as the editor through VISUAL or EDITOR, feeds keys to a run and checks the screen
 * the run stopped on. The script records the path it was given and then changes the file. A test
 * can therefore see both which file was opened and that the list or view read it again afterwards.
 * The last test drives each case of EditorProblem through the environment: no editor at all, one
 * that cannot start, one exiting 127, and one that runs but exits 1.
 */
#include "viewer/edit_header.h"

#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "viewer/header_list.h"
#include "viewer/test_support.h"

namespace viewer {
namespace {

namespace key = platform::key;
using platform::testing::ReadBytes;
using platform::testing::ScopedEnv;
using testing::BarIndex;
using testing::CellText;
using testing::Dump;
using testing::Installation;
using testing::Keys;
using testing::RowBytes;
using testing::RowsBlank;

constexpr std::uint16_t kUpperE = 0x1245;  // scan code 12h, 'E'
constexpr std::uint16_t kLowerE = 0x1265;  // scan code 12h, 'e'

// An editor for the tests: a script in the installation that notes the file
// it was given and runs `commands` on it ("$1").
std::string WriteEditor(const Installation& install, const std::string& commands,
                        const std::string& name = "edit.sh") {
  // The script is written inside the installation; `name` lets one test keep several scripts side
  // by side.
  const std::string path = install.Path(name);
  // The script first overwrites the file "edited" with its arguments, one per line, so after a run
  // that file holds exactly the path the viewer passed, followed by a newline. Only then do
  // `commands` run, with the same arguments.
  platform::testing::WriteBytes(path, "#!/bin/sh\nprintf '%s\\n' \"$@\" > '" + install.Path("edited") + "'\n" +
                                          commands + "\n");
  // The mode makes the script executable, so it can be run as a program through its #! line.
  platform::testing::SetMode(path, 0755);
  return path;
}

TEST(EditHeaderTest, EInTheListEditsTheSelectedFileThenTheListIsReadAgain) {
  // Both letter cases must start the edit, because SelectHeader tests the key with IsLetterKey
  // rather than comparing one code.
  for (const std::uint16_t e : {kUpperE, kLowerE}) {
    SCOPED_TRACE(e == kUpperE ? "E" : "e");
    // Each key gets a fresh installation, so the second pass does not start from the first pass's
    // edited C and extra A.
    Installation install;
    for (const char* name : {"B.HDR", "C.HDR", "D.HDR"}) install.WriteHeader(name, " @MAVIK@\r\n");
    // The editor changes C, and a new file comes before it in the list.
    const ScopedEnv visual("VISUAL", nullptr);
    // VISUAL is cleared just above, so EDITOR alone names the script. The script edits the file it
    // is given and also creates A.HDR, which sorts before C.
    const ScopedEnv editor("EDITOR", WriteEditor(install, "sed -i 's/@MAVIK@/@MAVIK@ edited/' \"$1\"\n"
                                                          "printf ' @MAVIK@\\r\\n' > '" + install.Path("A.HDR") + "'")
                                         .c_str());
    // Down moves the bar from B (index 0) to C (index 1), so the E edits C.
    const auto list = install.Run(Keys({key::kDown, e}));
    ASSERT_TRUE(list.waitingForKey);
    EXPECT_EQ(ReadBytes(install.Path("edited")), install.Path("C.HDR") + "\n");
    // After the list is searched again, A takes row 4 and B, C and D each move one row down.
    EXPECT_EQ(CellText(*list.screen, 2, 4, 10), " A        ") << Dump(*list.screen);
    // C is now index 2. DrawList finds the previously selected path in the new list rather than
    // keeping index 1, which would now be B.
    EXPECT_EQ(BarIndex(*list.screen, 4), 2) << "C stays selected\n" << Dump(*list.screen);
    // The hints are drawn again, which shows that DrawList ran after the editor returned.
    EXPECT_EQ(CellText(*list.screen, 2, 20, 25), "If you are new to Mavikli");

    // A second run in the same installation sees the files as the editor left them: with A added,
    // two Downs reach C at index 2.
    const auto view = install.Run(Keys({key::kDown, key::kDown, key::kEnter}));
    EXPECT_EQ(CellText(*view.screen, 2, 4, 15), "@MAVIK@ edited ") << Dump(*view.screen);
  }
}

TEST(EditHeaderTest, EInAViewShowsTheFileAsItIsNowInThatView) {
  Installation install;
  install.WriteHeader("MAVIK.HDR", " @MAVIK@\r\n line two\r\n");
  // Here VISUAL names the script. The edit turns the text of line two into the @FA@ field.
  const ScopedEnv visual("VISUAL", WriteEditor(install, "sed -i 's/line two/@FA@ two/' \"$1\"").c_str());
  {
    SCOPED_TRACE("template view");
    // Enter opens the template view of the only header, and E then edits it from there.
    const auto view = install.Run(Keys({key::kEnter, kUpperE}));
    ASSERT_TRUE(view.waitingForKey);
    // Row 5 now shows the edited second line, so the view was drawn again from the file.
    EXPECT_EQ(RowBytes(*view.screen, 5), "\x10@FA@ two" + std::string(69, ' ') + "\x11") << Dump(*view.screen);
    EXPECT_EQ(RowBytes(*view.screen, 25),
              " ALT -  Simulate  Template                                                  ESC");
  }
  // The template pass changed the file, so it is restored before the simulation pass edits it
  // again.
  install.WriteHeader("MAVIK.HDR", " @MAVIK@\r\n line two\r\n");
  {
    // This pass uses kLowerE where the template pass used kUpperE, so both letters are covered in
    // a view.
    SCOPED_TRACE("simulation");
    // Sample 0 is area 12.
    const auto view = install.Run(Keys({key::kEnter, key::kAltS, kLowerE}), testing::FixedClock(testing::TimePicking(0)));
    ASSERT_TRUE(view.waitingForKey);
    // Simulated, the field on row 5 shows 12 and row 4 shows the expanded first line, so the
    // simulation itself was drawn again, not the template view.
    EXPECT_EQ(CellText(*view.screen, 1, 5, 9), " 12   two") << Dump(*view.screen);
    EXPECT_EQ(CellText(*view.screen, 1, 4, 16), " Mavikline v2.1 ");
  }
}

TEST(EditHeaderTest, AFileTheEditorLeftRefusedShowsWhyThenTheList) {
  Installation install;
  install.WriteHeader("A.HDR", " @MAVIK@\r\n");
  install.WriteHeader("MAVIK.HDR", " @MAVIK@\r\n");
  // The script overwrites the file with a good first line and a second line whose column 1 holds
  // X.
  const ScopedEnv visual("VISUAL", WriteEditor(install, "printf ' fine\\r\\nX @MAVIK@\\r\\n' > \"$1\"").c_str());
  // Down selects MAVIK (index 1, after A), Enter views it, and E edits it into the refused form.
  auto steps = Keys({key::kDown, key::kEnter, kUpperE});
  const auto refused = install.Run(steps);
  testing::ExpectRefusedWithMessage(refused, {"Invalid header - Use only spaces or minus characters (' ' or '-') in column 1.",
                                              "                 Fix column 1 of line 2.",
                                              "                 File \"" + install.Path("MAVIK.HDR") + "\"."});
  // Any key dismisses the message, and the run then ends on the list.
  steps.push_back(testing::Step{'x', nullptr});
  const auto list = install.Run(steps);
  ASSERT_TRUE(list.waitingForKey);
  // The refused file is still listed and still selected.
  EXPECT_EQ(BarIndex(*list.screen, 2), 1) << Dump(*list.screen);
}

TEST(EditHeaderTest, AnEditorThatCannotStartIsNamedThenAllGoesOn) {
  Installation install;
  install.WriteHeader("MAVIK.HDR", " @MAVIK@\r\n");
  // An empty directory used as PATH, so no editor can be found on it.
  const std::string noPrograms = install.Path("empty");
  platform::testing::MakeDirectory(noPrograms);
  // This script exits 127, as a shell does for a missing program. Only its file name is used
  // later, so the returned path is not kept.
  WriteEditor(install, "exit 127", "not-found.sh");
  // Named from here, so the message fits its row.
  const testing::ScopedCurrentDirectory here(install.Path());
  // This editor starts, appends a line and exits 1. EditorProblem reports no problem for that
  // status.
  const std::string failing = WriteEditor(install, "printf ' changed\\r\\n' >> \"$1\"; exit 1", "failing.sh");
  struct Case {
    const char* what;
    // Null unsets EDITOR, so the editor must be looked up on PATH.
    const char* editor;   // EDITOR, unset when null
    const char* path;     // PATH, as found when null
    // Each message is the single line EditorProblem returns for that case.
    std::string message;  // empty: none, the file is read again
  };
  const std::vector<Case> cases = {
      {"none on PATH", nullptr, noPrograms.c_str(),
       "No editor found: set EDITOR (sensible-editor, editor and vi are not on PATH)."},
      {"not there", "mavik-no-such-editor --wait", nullptr,
       "Could not start the editor \"mavik-no-such-editor\": No such file or directory."},
      {"exit status 127", "./not-found.sh", nullptr, "Could not start the editor \"./not-found.sh\" (exit status 127)."},
      {"exit status 1", failing.c_str(), nullptr, ""},
  };
  // The PATH of the test process, put back for the cases that leave `path` null.
  const std::string found = std::getenv("PATH");
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // Each case starts from the one-line header, undoing a line an earlier case's editor appended.
    install.WriteHeader("MAVIK.HDR", " @MAVIK@\r\n");
    // VISUAL is cleared in every case, so EDITOR and PATH alone decide.
    const ScopedEnv visual("VISUAL", nullptr);
    const ScopedEnv editor("EDITOR", c.editor);
    const ScopedEnv path("PATH", c.path != nullptr ? c.path : found.c_str());
    if (!c.message.empty()) {
      // From the list, E with a broken editor shows the message as a refusal.
      testing::ExpectRefusedWithMessage(install.Run(Keys({kUpperE})), {c.message});
      // From a view, the message shows on row 4, and the key line carries the view's own hint
      // rather than the list's.
      const auto inView = install.Run(Keys({key::kEnter, kUpperE}));
      EXPECT_EQ(RowBytes(*inView.screen, 4), c.message);
      EXPECT_EQ(RowBytes(*inView.screen, 25), " Press a key to return to the header.");
    }
    // A key, when there was a message; then the list or the view as before.
    const std::vector<std::uint16_t> dismiss = c.message.empty() ? std::vector<std::uint16_t>{}
                                                                 : std::vector<std::uint16_t>{'x'};
    // The dismissing key is added only when a message waits for one. With no message, E returns
    // straight to the list or view.
    std::vector<testing::Step> toList = Keys({kUpperE});
    for (const std::uint16_t k : dismiss) toList.push_back(testing::Step{k, nullptr});
    const auto listAgain = install.Run(toList);
    ASSERT_TRUE(listAgain.waitingForKey);
    // After E, with or without a message, the list is drawn again with MAVIK marked.
    EXPECT_EQ(CellText(*listAgain.screen, 2, 4, 10), "*MAVIK    ") << Dump(*listAgain.screen);
    EXPECT_EQ(CellText(*listAgain.screen, 2, 20, 25), "If you are new to Mavikli");

    // The list run above let the failing editor append a line, so the header is reset before the
    // view run.
    install.WriteHeader("MAVIK.HDR", " @MAVIK@\r\n");
    std::vector<testing::Step> toView = Keys({key::kEnter, kUpperE});
    for (const std::uint16_t k : dismiss) toView.push_back(testing::Step{k, nullptr});
    const auto viewAgain = install.Run(toView);
    ASSERT_TRUE(viewAgain.waitingForKey);
    // Row 4 keeps the first line. Row 5 holds the line the failing editor appended and stays blank
    // in the message cases, where no editor wrote.
    EXPECT_EQ(CellText(*viewAgain.screen, 1, 4, 9), "\x10@MAVIK@ ") << Dump(*viewAgain.screen);
    // What the failing editor wrote is shown; nothing else is.
    EXPECT_EQ(CellText(*viewAgain.screen, 1, 5, 8), c.message.empty() ? "\x10" "changed" : "        ");
    EXPECT_TRUE(RowsBlank(*viewAgain.screen, 6, 24)) << Dump(*viewAgain.screen);
    EXPECT_EQ(RowBytes(*viewAgain.screen, 25),
              " ALT -  Simulate  Template                                                  ESC");
  }
}

}  // namespace
}  // namespace viewer
