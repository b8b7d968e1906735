/*
 * Tests of the summary bulletins, produced by calling the three writers in turn. Expected text is
 * laid out with Place at visible indexes, and WriteRun makes a small run whose totals are the sums
 * of its three areas. The cases check the ASCII rules for each style, that the ANSI form ignores
 * the style, the output for no areas, and where the title part lands for names of many lengths.
 */
#include "generator/bulletins.h"

#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

namespace generator {
namespace {

// Spaces with the given texts placed at their indexes, as long as the last
// text reaches.
std::string Place(std::initializer_list<std::pair<std::size_t, std::string>> texts) {
  // Texts are placed in order, so a later one overwrites an earlier one where they overlap; the
  // line grows to the furthest end and never shrinks.
  std::string line;
  for (const auto& [index, text] : texts) {
    if (line.size() < index + text.size()) line.resize(index + text.size(), ' ');
    line.replace(index, text.size(), text);
  }
  return line;
}

std::string Repeat(char c, std::size_t count) { return std::string(count, c); }

const std::string kBox(1, '\xC4');  // ─

// The area name at 5, bytes ending at index 58, files ending at index 72.
std::string AreaColumns(const std::string& name, const std::string& bytes,
                        const std::string& files) {
  // From the format widths: 5 + 45 + 9 = 59, so bytes end at index 58, and 59 + 14 = 73, so files
  // end at 72.
  return Place({{5, name}, {59 - bytes.size(), bytes}, {73 - files.size(), files}});
}

// The heading words end on the same indexes as the figures: Bytes at 54-58, Files at 68-72.
std::string HeadingColumns() { return Place({{5, "File Area"}, {54, "Bytes"}, {68, "Files"}}); }

// A small run: one ordinary area, one past the old 32-bit byte limit (its
// figures are pushed right by the extra digit), one empty area.
std::string WriteRun(BulletinKind kind, std::string_view bbsName, int bulletinStyle) {
  std::string text = BulletinHeading(kind, bbsName, bulletinStyle);
  text += BulletinAreaLine(kind, "Pictures - GIF", 13471413, 133);
  // 4294967296 is 2^32, ten digits in the nine-wide bytes field, so this line's bytes take 50-59
  // and its files 69-73. Totals: 13471413 + 4294967296 = 4308438709 bytes, 133 + 40000 = 40133
  // files.
  text += BulletinAreaLine(kind, "CD-ROM Shareware", 4294967296, 40000);
  text += BulletinAreaLine(kind, "Uploads", 0, 0);
  text += BulletinTotals(kind, bulletinStyle, 4308438709, 40133);
  return text;
}

TEST(BulletinsTest, AsciiBulletinWithAsciiRules) {
  // "The Big BBS - File Area Summary" is 31 wide, half 15, so it starts at 40 - 15 = 25, and its
  // 31-dash underline is indented the same.
  const std::string expected =
      "\x0C\n" +
      Place({{1, "Mavikline v2.1"}, {25, "The Big BBS - File Area Summary"}}) + "\n" +
      Repeat(' ', 25) + Repeat('-', 31) + "\n" +
      "\n" +
      HeadingColumns() + "\n" +
      " " + Repeat('-', 77) + "\n" +
      AreaColumns("Pictures - GIF", "13471413", "133") + "\n" +
      Place({{5, "CD-ROM Shareware"}, {50, "4294967296"}, {69, "40000"}}) + "\n" +
      AreaColumns("Uploads", "0", "0") + "\n" +
      " " + Repeat('-', 77) + "\n" +
      Place({{5, "Total:"}, {50, "4308438709"}, {69, "40133"}}) + "\n";
  EXPECT_EQ(WriteRun(BulletinKind::kAscii, "The Big BBS", 1), expected);
}

TEST(BulletinsTest, AsciiBulletinWithBoxRules) {
  // Any style but 1 must give the same text with 0xC4 rules.
  for (int bulletinStyle : {0, 2}) {
    const std::string expected =
        "\x0C\n" +
        Place({{1, "Mavikline v2.1"}, {25, "The Big BBS - File Area Summary"}}) + "\n" +
        Repeat(' ', 25) + Repeat('\xC4', 31) + "\n" +
        "\n" +
        HeadingColumns() + "\n" +
        " " + Repeat('\xC4', 77) + "\n" +
        AreaColumns("Pictures - GIF", "13471413", "133") + "\n" +
        Place({{5, "CD-ROM Shareware"}, {50, "4294967296"}, {69, "40000"}}) + "\n" +
        AreaColumns("Uploads", "0", "0") + "\n" +
        " " + Repeat('\xC4', 77) + "\n" +
        Place({{5, "Total:"}, {50, "4308438709"}, {69, "40133"}}) + "\n";
    EXPECT_EQ(WriteRun(BulletinKind::kAscii, "The Big BBS", bulletinStyle), expected)
        << "bulletinStyle " << bulletinStyle;
  }
}

TEST(BulletinsTest, AnsiBulletinAlwaysUsesBoxRules) {
  // Place({{0, name}, {44, " "}}) pads the name to 45 columns as %-45s does; colour codes sit
  // between the fields, so figures are compared as printed, e.g. " 13471413" in the 9-wide bytes
  // field.
  const std::string expected =
      std::string("\x1B[0;30;40m\x0C\n") +
      "\x1B[1;32m Mavikline v2.1  \x1B[37m" + Repeat(' ', 8) +
      "The Big BBS \x1B[31m- \x1B[37mFile Area Summary\n" +
      "\x1B[32m" + Repeat(' ', 25) + "\x1B[31m" + Repeat('\xC4', 31) + "\n" +
      "\n" +
      "\x1B[32m" + HeadingColumns() + "\n" +
      "\x1B[0;32m " + Repeat('\xC4', 77) + "\x1B[1;36m\n" +
      "     \x1B[1;36m" + Place({{0, "Pictures - GIF"}, {44, " "}}) +
      "\x1B[37m" + " 13471413" + "\x1B[33m" + "           133\n" +
      "     \x1B[1;36m" + Place({{0, "CD-ROM Shareware"}, {44, " "}}) +
      "\x1B[37m" + "4294967296" + "\x1B[33m" + "         40000\n" +
      "     \x1B[1;36m" + Place({{0, "Uploads"}, {44, " "}}) +
      "\x1B[37m" + "        0" + "\x1B[33m" + "             0\n" +
      "\x1B[0;32m " + Repeat('\xC4', 77) + "\x1B[1;32m\n" +
      "     Total:" + Repeat(' ', 39) + "\x1B[37m" + "4308438709" + Repeat(' ', 9) +
      "\x1B[33m" + "40133" + "\x1B[0;37m\n";
  // Styles 1 and 2 must give identical ANSI text.
  for (int bulletinStyle : {1, 2}) {
    EXPECT_EQ(WriteRun(BulletinKind::kAnsi, "The Big BBS", bulletinStyle), expected)
        << "bulletinStyle " << bulletinStyle;
  }
}

TEST(BulletinsTest, NoAreaGivesHeadingRuleAndZeroTotals) {
  const std::string ascii = BulletinHeading(BulletinKind::kAscii, "The Big BBS", 1) +
                            BulletinTotals(BulletinKind::kAscii, 1, 0, 0);
  // With no areas the heading's rule and the closing rule follow each other, and both zeros are
  // right-aligned on the figure columns 58 and 72.
  EXPECT_EQ(ascii, "\x0C\n" +
                       Place({{1, "Mavikline v2.1"}, {25, "The Big BBS - File Area Summary"}}) +
                       "\n" + Repeat(' ', 25) + Repeat('-', 31) + "\n\n" + HeadingColumns() +
                       "\n" + " " + Repeat('-', 77) + "\n" + " " + Repeat('-', 77) + "\n" +
                       Place({{5, "Total:"}, {58, "0"}, {72, "0"}}) + "\n");

  const std::string ansi = BulletinHeading(BulletinKind::kAnsi, "The Big BBS", 1) +
                           BulletinTotals(BulletinKind::kAnsi, 1, 0, 0);
  EXPECT_EQ(ansi, std::string("\x1B[0;30;40m\x0C\n") + "\x1B[1;32m Mavikline v2.1  \x1B[37m" +
                      Repeat(' ', 8) + "The Big BBS \x1B[31m- \x1B[37mFile Area Summary\n" +
                      "\x1B[32m" + Repeat(' ', 25) + "\x1B[31m" + Repeat('\xC4', 31) + "\n\n" +
                      "\x1B[32m" + HeadingColumns() + "\n" + "\x1B[0;32m " + Repeat('\xC4', 77) +
                      "\x1B[1;36m\n" + "\x1B[0;32m " + Repeat('\xC4', 77) + "\x1B[1;32m\n" +
                      "     Total:" + Repeat(' ', 39) + "\x1B[37m" + "        0" +
                      Repeat(' ', 9) + "\x1B[33m" + "    0" + "\x1B[0;37m\n");
}

TEST(BulletinsTest, TitleIsCentredOnColumn40) {
  struct Case {
    std::string bbsName;
    std::size_t column;
  };
  // An empty name gives a part of 20, half 10, start 30; "XY" gives 22, half 11, start 29; 24
  // characters give 44, half 22, start 18; 26 give 46, half 23, start exactly 17.
  const std::vector<Case> cases = {
      {"The Big BBS", 25},
      {"ABCDEFGHIJKLMNOPQRSTUVWXYZ0123", 17},  // 30 characters: d is 15
      {"", 30},
      {"X", 30},
      {"XY", 29},
      {std::string(29, 'n'), 17},  // d is 16: starts right after the product part
      {std::string(26, 'n'), 17},      // d is exactly 17
      {std::string(24, 'n'), 18},
      {std::string(90, 'n'), 17},  // longer than the line: d would be negative
  };
  for (const Case& c : cases) {
    const std::string bbsPart = c.bbsName + " - File Area Summary";

    const std::string ascii = BulletinHeading(BulletinKind::kAscii, c.bbsName, 1);
    const std::string asciiTitle =
        "\x0C\n" + Place({{1, "Mavikline v2.1"}, {c.column, bbsPart}}) + "\n" +
        Repeat(' ', c.column) + Repeat('-', bbsPart.size()) + "\n\n";
    EXPECT_EQ(ascii.substr(0, asciiTitle.size()), asciiTitle) << "BBS name \"" << c.bbsName << "\"";

    const std::string ansi = BulletinHeading(BulletinKind::kAnsi, c.bbsName, 1);
    // In ANSI the padding is the column minus the 17 columns of the product part, and the
    // underline indent is the whole column.
    const std::string ansiTitle = "\x1B[0;30;40m\x0C\n\x1B[1;32m Mavikline v2.1  \x1B[37m" +
                                  Repeat(' ', c.column - 17) + c.bbsName +
                                  " \x1B[31m- \x1B[37mFile Area Summary\n\x1B[32m" +
                                  Repeat(' ', c.column) + "\x1B[31m" +
                                  Repeat('\xC4', bbsPart.size()) + "\n\n";
    EXPECT_EQ(ansi.substr(0, ansiTitle.size()), ansiTitle) << "BBS name \"" << c.bbsName << "\"";
  }
}

}  // namespace
}  // namespace generator
