#include "common/template_check.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "common/template.h"

namespace common {
namespace {

// The box of an example header with its byte total growing left over its label.
const std::string kBoxedLine =
    " \xBA  Files @>CNT@   Bytes      @>BYTC@ Level @>LV@  Updated @DT@     @TM@     \xBA\n";

TEST(TemplateCheckTest, LinesWithCollisionsAreNamedWithTheColumnsTheValueCanCover) {
  struct Case {
    std::string line;
    std::vector<std::string> expected;  // WarningText of each warning, in order
  };
  const Case cases[] = {
      // The date covers the time's token.
      {" @DT@ @TM@", {"line 1: @DT@ can cover columns 2-9 and overwrite @TM@"}},
      // Too little room before a right-aligned token: the value goes to column 2 and the text is lost.
      {" files@>BYTC@", {"line 1: @>BYTC@ can cover columns 1-18 and overwrite 'files'"}},
      // A right-aligned total grows to the left over its label, named whole.
      {kBoxedLine, {"line 1: @>BYTC@ can cover columns 21-37 and overwrite 'Bytes'"}},
      // Left: over the text after it.
      {" @FANAME@ files", {"line 1: @FANAME@ can cover columns 2-31 and overwrite 'files'"}},
      // Centred: over both sides.
      {" abc        @^FANAME@       xyz",
       {"line 1: @^FANAME@ can cover columns 3-32 and overwrite 'abc' and 'xyz'"}},
      // A centred value that cannot be centred starts the line anew.
      {"-@^BBS@", {"line 1: @^BBS@ can cover columns 1-31 and overwrite '-'"}},
      // Text and a token both.
      {" @SYSOP@ x @BBS@", {"line 1: @SYSOP@ can cover columns 2-36 and overwrite 'x' and @BBS@"}},
      // Past column 78 a value is cut off, alone or after covering text.
      {std::string(44, ' ') + "@SYSOP@",
       {"line 1: @SYSOP@ can cover columns 45-79 and be cut off after column 78"}},
      {" a value may run past column 78:" + std::string(29, ' ') + "@SYSOP@",
       {"line 1: @SYSOP@ can cover columns 62-96 and be cut off after column 78"}},
      {std::string(60, ' ') + "@FANAME@ xyz",
       {"line 1: @FANAME@ can cover columns 61-90 and overwrite 'xyz' and be cut off after column 78"}},
      {std::string(70, ' ') + "@MAVIK@",
       {"line 1: @MAVIK@ can cover columns 71-84 and be cut off after column 78"}},
      // Two values that each fit beside their tokens but meet between them.
      {" @FANAME@" + std::string(22, ' ') + "@>BYTC@",
       {"line 1: @FANAME@ can cover columns 2-31 and overwrite the value of @>BYTC@ (columns 22-38)"}},
  };
  for (const Case& c : cases) {
    std::vector<std::string> texts;
    for (const TemplateWarning& warning : CheckTemplateLine(c.line, 1)) texts.push_back(WarningText(warning));
    EXPECT_EQ(texts, c.expected) << "line: [" << c.line << "]";
  }
}

TEST(TemplateCheckTest, LinesWithRoomForEveryValueGiveNoWarning) {
  const std::string lines[] = {
      "",
      "\n",
      " ---------------------------------------------------------------------------",
      " @FANAME@" + std::string(22, ' ') + "| right after the widest name",
      " @FA@ @CNT@  @BYT@          @LV@      @DT@     @TMM@ @TM@     @MAVIK@",
      " Files      @>CNT@  Bytes" + std::string(11, ' ') + "@>BYTC@",
      "                 @^BBS@                 |",
      // The widest values end on column 78 exactly.
      std::string(43, ' ') + "@SYSOP@",
      std::string(48, ' ') + "@FANAME@",
      std::string(64, ' ') + "@MAVIK@",
      " an @ that names no variable, @XYZ@ or @>abc@, is text",
      " @DTL@              @DT@",
  };
  for (const std::string& line : lines) {
    for (const TemplateWarning& warning : CheckTemplateLine(line, 1)) ADD_FAILURE() << "[" << line << "] " << warning.message;
  }
}

TEST(TemplateCheckTest, WarningsCarryTheirLineAndTheTokensColumn) {
  const std::vector<TemplateWarning> warnings =
      CheckTemplateLines({" first line\n", " @FA@\n", "  @FANAME@ x\n", " @DT@ @TM@\n"});
  ASSERT_EQ(warnings.size(), 2u);
  EXPECT_EQ(warnings[0].line, 3);
  EXPECT_EQ(warnings[0].column, 3);
  EXPECT_EQ(warnings[0].message, "@FANAME@ can cover columns 3-32 and overwrite 'x'");
  EXPECT_EQ(warnings[1].line, 4);
  EXPECT_EQ(warnings[1].column, 2);
}

// The widest values are those placed by the evaluation: a line with exactly
// the room for each leaves its neighbours whole when filled with them.
TEST(TemplateCheckTest, TheWidestValuesFillExactlyTheRoomTheCheckAsksFor) {
  TemplateContext widest;
  std::string TemplateContext::*const fields[] = {
      &TemplateContext::faName, &TemplateContext::fa, &TemplateContext::mavik, &TemplateContext::cnt,
      &TemplateContext::bytc,   &TemplateContext::byt, &TemplateContext::bbs,  &TemplateContext::dtl,
      &TemplateContext::dt,     &TemplateContext::tmm, &TemplateContext::tm,   &TemplateContext::lv,
      &TemplateContext::sysop};
  for (std::size_t i = 0; i < std::size(fields); ++i) {
    widest.*fields[i] = std::string(static_cast<std::size_t>(WidestValue(static_cast<int>(i))), 'w');
  }
  for (std::size_t i = 0; i < std::size(kVariableNames); ++i) {
    const std::string token = "@" + std::string(kVariableNames[i]) + "@";
    const auto room = std::max(token.size(), static_cast<std::size_t>(WidestValue(static_cast<int>(i))));
    const std::string line = " " + token + std::string(room - token.size(), ' ') + "|";
    EXPECT_TRUE(CheckTemplateLine(line, 1).empty()) << line;
    EXPECT_EQ(EvaluateTemplateLine(line, widest)[1 + room], '|') << line;
    if (room > token.size()) {
      const std::string tight = " " + token + std::string(room - token.size() - 1, ' ') + "|";
      EXPECT_FALSE(CheckTemplateLine(tight, 1).empty()) << tight;
      EXPECT_NE(EvaluateTemplateLine(tight, widest)[room], '|') << tight;
    }
  }
}

}  // namespace
}  // namespace common
