/*
 * Tests of EvaluateTemplateLine, WithThousandsCommas and HasTitleVariable. Expected header lines
 * are built with At, and the values come from SampleContext or one of its variants. Table-driven
 * cases pin where each alignment mark puts a value and what it overwrites. A seeded random test
 * then checks, over many generated lines, that each result is exactly one header line wide, starts
 * with a blank or '-', holds no newline, and that a line without any @ is copied unchanged.
 */
#include "common/template.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <random>
#include <string>
#include <utility>
#include <vector>

namespace common {
namespace {

// A 78-character line of spaces with the given texts placed at their indexes.
std::string At(std::initializer_list<std::pair<std::size_t, std::string>> texts) {
  // Each index must be at most kHeaderLineWidth, or replace throws std::out_of_range. A text
  // running past the end lengthens the string and the resize cuts it back, so a 14-character text
  // at index 70 keeps only its first 8.
  std::string line(kHeaderLineWidth, ' ');
  for (const auto& [index, text] : texts) line.replace(index, text.size(), text);
  line.resize(kHeaderLineWidth);
  return line;
}

// The name, title and long date are longer than their tokens, so several cases show overwriting;
// @BYTC@ holds the same count as @BYT@ with commas.
TemplateContext SampleContext() {
  TemplateContext context;
  context.faName = "Pictures - GIF";
  context.fa = "12";
  context.mavik = "Mavikline v2.1";
  context.cnt = "133";
  context.bytc = "13,471,413";
  context.byt = "13471413";
  context.bbs = "The Big BBS";
  context.dtl = "October 10, 1992";
  context.dt = "10-10-92";
  context.tmm = "02:05";
  context.tm = "02:05 AM";
  context.lv = "5";
  context.sysop = "John Doe";
  return context;
}

TemplateContext WithBytes(const std::string& digits) {
  // Both byte variables come from one digit string, the comma form through WithThousandsCommas, so
  // the @BYTC@ cases also rest on that function as tested below.
  TemplateContext context = SampleContext();
  context.byt = digits;
  context.bytc = WithThousandsCommas(digits);
  return context;
}

// The sample values with one of them changed.
TemplateContext With(std::string TemplateContext::*field, std::string value) {
  // field is a pointer to a TemplateContext member, so one helper can change any value, as in
  // With(&TemplateContext::fa, "123456789").
  TemplateContext context = SampleContext();
  context.*field = std::move(value);
  return context;
}

// One distinct letter per variable: where a letter lands tells which value was placed, and the
// blanks after it show how many columns the token held, e.g. "N" plus 7 blanks for the 8-character
// @FANAME@.
TemplateContext SingleLetters() {
  TemplateContext context;
  context.faName = "N";
  context.fa = "A";
  context.mavik = "M";
  context.cnt = "C";
  context.bytc = "K";
  context.byt = "Y";
  context.bbs = "B";
  context.dtl = "D";
  context.dt = "T";
  context.tmm = "H";
  context.tm = "I";
  context.lv = "L";
  context.sysop = "S";
  return context;
}

TEST(EvaluateTemplateLineTest, PlacesValuesAsTheirTokensSay) {
  struct Case {
    const char* what;
    std::string line;
    TemplateContext context;
    std::string expected;
  };
  // Centred case: @^FANAME@ sits at 30-38 and its 14-character value starts two columns earlier,
  // at 28; @>MAVIK@ at 59-66 ends its value on the closing @, so it starts at 53.
  const std::string thirtySpaces(30, ' ');
  const std::string twentySpaces(20, ' ');
  // Puts @MAVIK@ at index 70, leaving room for only 8 title characters before index 77.
  const std::string seventySpaces(70, ' ');
  // First case traced: @FANAME@ spans 1-8 and its 14-character value covers 1-14, over 'file';
  // copying resumes at 15 with "s: ", since text keeps its template index, and @CNT@ at 18 gets
  // 133. The control-byte case builds its strings with explicit lengths (15 and 9) so the embedded
  // NUL is kept.
  const std::vector<Case> cases = {
      {"long left value overwrites the text after its token",
       " @FANAME@  files: @CNT@\n", SampleContext(), At({{1, "Pictures - GIFs: 133"}})},
      {"centred on the first token, right-aligned on the second",
       thirtySpaces + "@^FANAME@" + twentySpaces + "@>MAVIK@\n", SampleContext(),
       At({{28, "Pictures - GIF"}, {53, "Mavikline v2.1"}})},
      {"centre that fails its test goes to index 1", " @^FANAME@\n", SampleContext(),
       At({{1, "Pictures - GIF"}})},
      {"centre fallback drops what came before and resumes where the value ends",
       "--@^FANAME@ tail\n", SampleContext(), At({{1, "Pictures - GIFl"}})},
      {"right fallback drops what came before", "-@>FANAME@ tail\n",
       With(&TemplateContext::faName, "A name longer than the token"),
       At({{1, "A name longer than the token"}})},
      {"right-aligned short value ends on the closing @", "-@>FA@\n", SampleContext(),
       At({{0, "-"}, {4, "12"}})},
      {"right-aligned long value overwrites the text before it", " abcdefghij@>FA@\n",
       With(&TemplateContext::fa, "123456789"), At({{1, "abcdef123456789"}})},
      {"centred short value leaves spaces where the token was", " [@^FA@]\n", SampleContext(),
       At({{1, "[  12 ]"}})},
      {"bytes that end a line, in values or in the template's text, become blanks; glyphs stay",
       std::string(" @FANAME@ \x1A\r\0|\n", 15), With(&TemplateContext::faName, std::string("A\nB\rC\x1A\0D\xB0", 9)),
       At({{1, "A B C  D\xB0   |"}})},
      {"centred long value overwrites both sides", " 0123456789@^FA@0123456789\n",
       With(&TemplateContext::fa, "ABCDEFGHIJ"), At({{1, "01234567ABCDEFGHIJ3456789"}})},
      {"left short value leaves spaces where the token was", " <@FANAME@>\n",
       With(&TemplateContext::faName, "ab"), At({{1, "<ab      >"}})},
      {"left mark takes one more blank than no mark", " <@<FANAME@>\n",
       With(&TemplateContext::faName, "ab"), At({{1, "<ab       >"}})},
      {"empty value leaves the whole token blank", " [@BBS@]\n",
       With(&TemplateContext::bbs, ""), At({{1, "[     ]"}})},
      {"empty value right-aligned", " [@>SYSOP@]\n", With(&TemplateContext::sysop, ""),
       At({{1, "["}, {10, "]"}})},
      {"title at index 70 is cut to eight characters", seventySpaces + "@MAVIK@\n",
       SampleContext(), At({{70, "Maviklin"}})},
      {"empty line", "\n", SampleContext(), At({})},
      {"nothing at all", "", SampleContext(), At({})},
      {"last line without a newline", " abc", SampleContext(), At({{1, "abc"}})},
      {"text beyond index 77 is cut", " " + std::string(100, 'x') + "\n", SampleContext(),
       At({{1, std::string(77, 'x')}})},
      {"value running past index 77 is cut", std::string(75, ' ') + "@DTL@\n",
       SampleContext(), At({{75, "Oct"}})},
      {"value running over the newline", " @DTL@\n", SampleContext(),
       At({{1, "October 10, 1992"}})},
      {"unknown name after > moves the @ left", " ab@>XX@cd\n", SampleContext(),
       At({{1, "a@ >XX@cd"}})},
      {"unknown name after ^ is copied", " ab@^XX@cd\n", SampleContext(),
       At({{1, "ab@^XX@cd"}})},
      {"unknown name after < is copied", " ab@<XX@cd\n", SampleContext(),
       At({{1, "ab@<XX@cd"}})},
      {"@ inside ordinary text is copied", " mail me @ home, sysop@bbs\n", SampleContext(),
       At({{1, "mail me @ home, sysop@bbs"}})},
      {"names are case-sensitive", " @fa@ @Fa@\n", SampleContext(), At({{1, "@fa@ @Fa@"}})},
      {"token without its closing @", " @FANAME\n", SampleContext(), At({{1, "@FANAME"}})},
      {"lone @ at the end", " x@", SampleContext(), At({{1, "x@"}})},
      {"right mark at the very end", " x@>", SampleContext(), At({{1, "@ >"}})},
      {"right mark on an unknown name at index 1", " @>XX@\n", SampleContext(),
       At({{1, "@>XX@"}})},
      {"FA is not taken for the start of FANAME", " @FA@|@FANAME@|\n", SampleContext(),
       At({{1, "12  |Pictures - GIF"}})},
      {"every variable, first half", " @FANAME@|@FA@|@MAVIK@|@CNT@|@BYTC@|@BYT@|@BBS@|\n",
       SingleLetters(), At({{1, "N       |A   |M      |C    |K     |Y    |B    |"}})},
      {"every variable, second half", " @DTL@|@DT@|@TMM@|@TM@|@LV@|@SYSOP@|\n",
       SingleLetters(), At({{1, "D    |T   |H    |I   |L   |S      |"}})},
      {"BYT is not taken for BYTC, DT not for DTL, TM not for TMM",
       " @BYTC@ @BYT@ @DTL@ @DT@ @TMM@ @TM@\n", SingleLetters(),
       At({{1, "K      Y     D     T    H     I"}})},
      {"@BYTC@ for no bytes", " @BYTC@\n", WithBytes("0"), At({{1, "0"}})},
      {"@BYTC@ for a thousand bytes", " @BYTC@\n", WithBytes("1000"), At({{1, "1,000"}})},
      {"@BYTC@ for the largest 32-bit count", " @BYTC@\n", WithBytes("2147483647"),
       At({{1, "2,147,483,647"}})},
      {"@BYTC@ past 32 bits", " @BYTC@\n", WithBytes("12345678901"),
       At({{1, "12,345,678,901"}})},
      {"@BYTC@ for the largest 64-bit count", " @BYTC@\n", WithBytes("9223372036854775807"),
       At({{1, "9,223,372,036,854,775,807"}})},
      {"right-aligned @BYTC@", " Bytes:[@>BYTC@]\n", WithBytes("1000"),
       At({{1, "Bytes:[  1,000]"}})},
  };

  for (const Case& c : cases) {
    const std::string result = EvaluateTemplateLine(c.line, c.context);
    EXPECT_EQ(result, c.expected) << c.what << "\n  template line: \"" << c.line << "\"";
  }
}

// Checks properties that must hold for any line, not exact output, over lines made of valid,
// unknown and unclosed tokens, random text and blank runs.
TEST(EvaluateTemplateLineTest, RandomLinesGiveFullHeaderLines) {
  // Fixed seed: a failure is reproducible and prints the line that caused it.
  std::mt19937 random(20240517);
  auto pick = [&random](std::size_t count) {
    return std::uniform_int_distribution<std::size_t>(0, count - 1)(random);
  };
  // Besides the real names: an unknown one, a wrong case, an empty name, and FAN and BYTCC, which
  // a prefix or overlong match would take for FANAME or BYTC.
  const std::vector<std::string> names = {"FANAME", "FA",  "MAVIK", "CNT", "BYTC",
                                          "BYT",    "BBS", "DTL",   "DT",  "TMM",
                                          "TM",     "LV",  "SYSOP", "XX",  "fa",
                                          "",       "FAN", "BYTCC"};
  const std::string marks = "<^>";
  // Holds '@' and the three marks, so text and values can form or break tokens, plus 0xC4, 0xFF
  // and a tab, but no byte that breaks a text line.
  const std::string filler = " -abcXYZ09@<^>:|.\xC4\xFF\t";

  auto randomText = [&](std::size_t maxLength) {
    std::string text;
    const std::size_t length = pick(maxLength + 1);
    for (std::size_t i = 0; i < length; ++i) text += filler[pick(filler.size())];
    return text;
  };

  for (int round = 0; round < 20000; ++round) {
    TemplateContext context;
    // One value in four may be up to 100 characters, longer than a header line; the rest up to 20.
    for (std::string* value :
         {&context.faName, &context.fa, &context.mavik, &context.cnt, &context.bytc, &context.byt,
          &context.bbs, &context.dtl, &context.dt, &context.tmm, &context.tm, &context.lv,
          &context.sysop}) {
      *value = randomText(pick(4) == 0 ? 100 : 20);
    }

    std::string line;
    // A blank, a '-', or nothing, so that with the optional newline each line starts as
    // ReadTemplateFile requires.
    switch (pick(3)) {
      case 0: line = " "; break;
      case 1: line = "-"; break;
      default: break;  // empty line, or one that starts right with its newline
    }
    if (!line.empty()) {
      // Each pass stops with chance 1 in 8; half the pieces are tokens, a quarter blank runs of 0
      // to 29, a quarter random text.
      while (line.size() < 254 && pick(8) != 0) {
        switch (pick(4)) {
          case 0:
          case 1: {
            std::string token = "@";
            // Two tokens in three get a mark and five in six their closing @, so unmarked and
            // unclosed tokens both occur.
            if (pick(3) != 0) token += marks[pick(marks.size())];
            token += names[pick(names.size())];
            if (pick(6) != 0) token += "@";
            line += token;
            break;
          }
          case 2: line += std::string(pick(30), ' '); break;
          default: line += randomText(12); break;
        }
      }
      // Cut to 254 so that, with the newline, a line is at most 255 characters, the longest piece
      // a DOS text reader yields.
      line.resize(std::min<std::size_t>(line.size(), 254));
    }
    if (pick(4) != 0) line += '\n';

    const std::string result = EvaluateTemplateLine(line, context);
    ASSERT_EQ(result.size(), kHeaderLineWidth) << "template line: \"" << line << "\"";
    ASSERT_TRUE(result[0] == ' ' || result[0] == '-')
        << "starts like a file entry: \"" << result << "\"\n  template line: \"" << line << "\"";
    ASSERT_EQ(result.find('\n'), std::string::npos) << "template line: \"" << line << "\"";
    // Without any @ nothing is evaluated: the line loses its newline and is padded or cut to the
    // header width; no filler byte needs blanking.
    if (line.find('@') == std::string::npos) {
      std::string plain = line;
      if (!plain.empty() && plain.back() == '\n') plain.pop_back();
      plain.resize(kHeaderLineWidth, ' ');
      ASSERT_EQ(result, plain) << "a line without variables is copied";
    }
  }
}

// Commas go every three digits from the right; an empty string stays empty and a 19-digit count
// gets six.
TEST(WithThousandsCommasTest, GroupsOfThreeFromTheRight) {
  struct Case {
    std::string digits;
    std::string expected;
  };
  const std::vector<Case> cases = {
      {"", ""},
      {"0", "0"},
      {"999", "999"},
      {"1000", "1,000"},
      {"13471413", "13,471,413"},
      {"100000", "100,000"},
      {"2147483647", "2,147,483,647"},
      {"12345678901", "12,345,678,901"},
      {"9223372036854775807", "9,223,372,036,854,775,807"},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(WithThousandsCommas(c.digits), c.expected) << "digits: \"" << c.digits << "\"";
  }
}

// The title variable counts with no mark or any of <, ^ and >, anywhere in the line; the name is
// case-sensitive and both @ must be there.
TEST(HasTitleVariableTest, AnyOfTheFourSpellings) {
  struct Case {
    std::string line;
    bool expected;
  };
  const std::vector<Case> cases = {
      {" @MAVIK@\n", true},         {" @<MAVIK@", true},      {"-   @^MAVIK@ x", true},
      {" x @>MAVIK@\n", true},      {" @mavik@\n", false},    {" @MAVIK\n", false},
      {" MAVIK@\n", false},         {" @-MAVIK@\n", false},   {"", false},
      {" @FA@ @>MAVIK@ @CNT@", true},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(HasTitleVariable(c.line), c.expected) << "line: \"" << c.line << "\"";
  }
}

}  // namespace
}  // namespace common
