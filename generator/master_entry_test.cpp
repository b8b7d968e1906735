/*
 * Table-driven tests for the master-list entry helpers. Each test builds a vector of cases, runs
 * the function on each, and prints the case's description and input when an expectation fails.
 * WrapDescriptionTest pins where descriptions are cut, IsNewFileTest the comparison with the
 * cutoff, and FormatMasterEntryTest the text and new flag of whole entries for found and missing
 * files, with and without wrapping. Found and Settings build the inputs, sharing one file name,
 * one missing text and the cutoff kCutoff.
 */
#include "generator/master_entry.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace generator {
namespace {

using platform::DosDate;
using platform::FoundFile;

// Cases dated on 1992-10-03 count as new; those a day earlier do not.
constexpr DosDate kCutoff{1992, 10, 3};

// The name stored here is not what the entry prints: the name column comes from the fileName
// argument of FormatMasterEntry.
FoundFile Found(std::uint64_t sizeBytes, DosDate date) {
  FoundFile file;
  file.name = "FILE.ZIP";
  file.sizeBytes = sizeBytes;
  file.date = date;
  return file;
}

// The 7-character MISSING is padded to 18 after a 13-wide name, so a missing file's description
// starts at column 31, the same column as after a found file's prefix of 12 + 8 + 1 + 8 + 2
// characters.
MasterEntrySettings Settings(bool wrap) {
  MasterEntrySettings settings;
  settings.missingFilesString = "MISSING";
  settings.wrapDescriptions = wrap;
  settings.newFileCutoff = kCutoff;
  return settings;
}

std::string Spaces(std::size_t count) { return std::string(count, ' '); }

// A description of the given length made of letters, no spaces.
std::string Letters(std::size_t count) {
  std::string text;
  for (std::size_t i = 0; i < count; ++i) text += static_cast<char>('a' + i % 26);
  return text;
}

// Worked cut points: with a space at index 48, the search from k = 49 finds rest[48] at once and
// cuts at 49. With the space at index 49, indices 48 down to 0 hold none, so the cut falls at 48
// and "w abc" is the last piece. The final piece is always emitted, so an empty description gives
// one empty piece, and a trailing space leaves an empty one after the cut.
TEST(WrapDescriptionTest, CutsAfterTheLastSpaceInTheColumn) {
  struct Case {
    const char* what;
    std::string description;
    std::vector<std::string> pieces;
  };
  const std::string sixty = Letters(60);
  const std::string spaceAt40 = Letters(40) + " " + Letters(19);
  const std::string spaceAt48 = Letters(48) + " " + Letters(5);
  const std::vector<Case> cases = {
      {"empty", "", {""}},
      {"48 characters stay one piece", Letters(48), {Letters(48)}},
      {"no space in the first 49: cut after 48", sixty, {sixty.substr(0, 48), sixty.substr(48)}},
      {"space at index 40 ends the first piece", spaceAt40,
       {Letters(40) + " ", Letters(19)}},
      {"space at index 48 gives a 49-character piece", spaceAt48,
       {Letters(48) + " ", Letters(5)}},
      {"a space at index 49 is one too far", Letters(49) + " abc",
       {Letters(48), Letters(49).substr(48) + " abc"}},
      {"leading spaces of the rest are dropped", Letters(40) + "     " + Letters(10),
       {Letters(40) + "     ", Letters(10)}},
      {"several pieces",
       "The quick brown fox jumps over the lazy dog and keeps running through the field "
       "until the sun goes down behind the hills",
       {"The quick brown fox jumps over the lazy dog and ", "keeps running through the field until the sun ",
        "goes down behind the hills"}},
      {"a piece that ends the text in a space leaves an empty last piece", Letters(48) + " ",
       {Letters(48) + " ", ""}},
  };
  // Each case is checked on its own, so one failing cut point does not hide the others.
  for (const Case& c : cases) {
    EXPECT_EQ(WrapDescription(c.description), c.pieces)
        << c.what << "\n  description: \"" << c.description << "\"";
  }
}

// The date is compared by year, then month, then day, so 1992-11-01 is new against 1992-10-03
// although its day is smaller, and 1992-09-30 is not although its day is larger.
TEST(IsNewFileTest, OnOrAfterTheCutoff) {
  struct Case {
    DosDate date;
    std::optional<DosDate> cutoff;
    bool expected;
  };
  const std::vector<Case> cases = {
      {{1992, 10, 3}, kCutoff, true},   // on the cutoff day
      {{1992, 10, 2}, kCutoff, false},  // the day before
      {{1992, 10, 31}, kCutoff, true},
      {{1992, 11, 1}, kCutoff, true},
      {{1992, 9, 30}, kCutoff, false},
      {{1993, 1, 1}, kCutoff, true},
      {{1991, 12, 31}, kCutoff, false},
      {{2001, 1, 5}, kCutoff, true},
      {{1992, 10, 3}, std::nullopt, false},  // no Days old: nothing is new
      {{2099, 12, 31}, std::nullopt, false},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(IsNewFile(c.date, c.cutoff), c.expected)
        << "date " << c.date.year << "-" << c.date.month << "-" << c.date.day << ", cutoff "
        << (c.cutoff ? std::to_string(c.cutoff->year) + "-" + std::to_string(c.cutoff->month) +
                           "-" + std::to_string(c.cutoff->day)
                     : std::string("none"));
  }
}

// FormatMasterEntry appends into an empty string, so these expectations are the whole output of
// AppendMasterEntry for one entry.
TEST(FormatMasterEntryTest, EntryLines) {
  struct Case {
    const char* what;
    std::string entryLine;
    std::string fileName;
    std::optional<FoundFile> found;
    MasterEntrySettings settings;
    std::string text;
    bool isNew;
  };
  // Dated before the cutoff, so never new; its 5-digit size is right-aligned in 8 columns as "
  // 12345". A line of 13 characters or fewer, as in the bare-name cases, gets only a newline after
  // the prefix, and a missing file's MISSING is then left unpadded.
  const FoundFile old = Found(12345, {1992, 3, 3});
  // The standard form: an 8-character name and five blanks, so the description starts at index 13.
  const std::string entry = "FILE.ZIP     Sample upload\n";
  // 61 characters with the newline: 13 + 47 + newline.
  const std::string line61 = "FILE.ZIP     " + Letters(47) + "\n";
  // 62 characters: its 48-character description fits in one piece.
  const std::string line62 = "FILE.ZIP     " + Letters(48) + "\n";
  // With no space to cut after, wrapping splits this into 48 and 12 letters; unwrapped, it is
  // copied whole.
  const std::string noSpace60 = Letters(60);
  const std::string spaceAt40 = Letters(40) + " " + Letters(19);
  // The same settings with the cutoff removed, so even a 2099 date is not marked.
  MasterEntrySettings noCutoff = Settings(false);
  noCutoff.newFileCutoff.reset();

  // Thresholds at work: line61 is not over the limit, so it is copied as is. A 62-character line
  // without a newline wraps into 48 letters and "w", and each piece gets its own newline. A
  // 12-digit size overflows the 8-wide field and shifts the rest right, and 2001 prints as 01.
  const std::vector<Case> cases = {
      {"found file", entry, "FILE.ZIP", old, Settings(false),
       "FILE.ZIP       12345 03-03-92  Sample upload\n", false},
      {"missing file", entry, "FILE.ZIP", std::nullopt, Settings(false),
       "FILE.ZIP     MISSING           Sample upload\n", false},
      {"date from 2000 on", entry, "FILE.ZIP", Found(7, {2001, 1, 5}), Settings(false),
       "FILE.ZIP           7 01-05-01* Sample upload\n", true},
      {"dated on the cutoff", entry, "FILE.ZIP", Found(7, kCutoff), Settings(false),
       "FILE.ZIP           7 10-03-92* Sample upload\n", true},
      {"dated the day before the cutoff", entry, "FILE.ZIP", Found(7, {1992, 10, 2}),
       Settings(false), "FILE.ZIP           7 10-02-92  Sample upload\n", false},
      {"no cutoff marks nothing", entry, "FILE.ZIP", Found(7, {2099, 1, 1}), noCutoff,
       "FILE.ZIP           7 01-01-99  Sample upload\n", false},
      {"a missing file is never new", entry, "FILE.ZIP", std::nullopt, Settings(false),
       "FILE.ZIP     MISSING           Sample upload\n", false},
      {"size past 32 bits keeps the columns it can", entry, "FILE.ZIP",
       Found(123456789012, {1992, 3, 3}), Settings(false),
       "FILE.ZIP    123456789012 03-03-92  Sample upload\n", false},
      {"bare name, found", "FILE.ZIP\n", "FILE.ZIP", old, Settings(false),
       "FILE.ZIP       12345 03-03-92  \n", false},
      {"bare name, missing", "FILE.ZIP\n", "FILE.ZIP", std::nullopt, Settings(false),
       "FILE.ZIP     MISSING\n", false},
      {"13 characters, found", "ABCDEFGH.ZIP ", "ABCDEFGH.ZIP", old, Settings(false),
       "ABCDEFGH.ZIP   12345 03-03-92  \n", false},
      {"13 characters, missing", "ABCDEFGH.ZIP\n", "ABCDEFGH.ZIP", std::nullopt,
       Settings(false), "ABCDEFGH.ZIP MISSING\n", false},
      {"last line without a newline, found", "FILE.ZIP     Sample upload", "FILE.ZIP", old,
       Settings(false), "FILE.ZIP       12345 03-03-92  Sample upload", false},
      {"last line without a newline, missing", "FILE.ZIP     Sample upload", "FILE.ZIP",
       std::nullopt, Settings(false), "FILE.ZIP     MISSING           Sample upload", false},
      {"long name pushes the found prefix; the description is the text after it", "LONGFILENAME.ZIP Text\n",
       "LONGFILENAME.ZIP", old, Settings(false), "LONGFILENAME.ZIP   12345 03-03-92  Text\n", false},
      {"61 characters are never wrapped", line61, "FILE.ZIP", old, Settings(true),
       "FILE.ZIP       12345 03-03-92  " + Letters(47) + "\n", false},
      {"62 characters are wrapped into one piece", line62, "FILE.ZIP", old, Settings(true),
       "FILE.ZIP       12345 03-03-92  " + Letters(48) + "\n", false},
      {"62 characters without a newline get one when wrapped", "FILE.ZIP     " + Letters(49),
       "FILE.ZIP", old, Settings(true),
       "FILE.ZIP       12345 03-03-92  " + Letters(48) + "\n" + Spaces(31) + "w\n", false},
      {"no space in the first 49: cut after 48", "FILE.ZIP     " + noSpace60 + "\n",
       "FILE.ZIP", old, Settings(true),
       "FILE.ZIP       12345 03-03-92  " + noSpace60.substr(0, 48) + "\n" + Spaces(31) +
           noSpace60.substr(48) + "\n",
       false},
      {"cut after the space at index 40", "FILE.ZIP     " + spaceAt40 + "\n", "FILE.ZIP", old,
       Settings(true),
       "FILE.ZIP       12345 03-03-92  " + Letters(40) + " \n" + Spaces(31) + Letters(19) + "\n",
       false},
      {"long line left whole without wrapping", "FILE.ZIP     " + noSpace60 + "\n",
       "FILE.ZIP", old, Settings(false),
       "FILE.ZIP       12345 03-03-92  " + noSpace60 + "\n", false},
      {"missing, wrapped", "FILE.ZIP     " + spaceAt40 + "\n", "FILE.ZIP", std::nullopt,
       Settings(true),
       "FILE.ZIP     MISSING           " + Letters(40) + " \n" + Spaces(31) + Letters(19) + "\n",
       false},
      {"missing, long line without wrapping", "FILE.ZIP     " + noSpace60 + "\n", "FILE.ZIP",
       std::nullopt, Settings(false), "FILE.ZIP     MISSING           " + noSpace60 + "\n",
       false},
      {"long name keeps the continuation indent at 31", "LONGFILENAME.ZIP " + spaceAt40 + "\n",
       "LONGFILENAME.ZIP", Found(1, {1992, 10, 10}), Settings(true),
       "LONGFILENAME.ZIP       1 10-10-92* " + Letters(40) + " \n" + Spaces(31) + Letters(19) + "\n", true},
      // Lines not in the standard form: the description is what follows the
      // name and its blanks, measured as if it started at index 13.
      {"short name not padded", "2all.zip  12/15/2010 06:34 PM  11258 Bytes\n", "2all.zip", std::nullopt,
       Settings(false), "2all.zip     MISSING           12/15/2010 06:34 PM  11258 Bytes\n", false},
      {"short name, one blank, short description", "FOO.ZIP x\n", "FOO.ZIP", old, Settings(false),
       "FOO.ZIP        12345 03-03-92  x\n", false},
      {"long name, blanks and 47 characters: as long as 61, never wrapped",
       "LONGFILENAME.ZIP" + Spaces(10) + Letters(47) + "\n", "LONGFILENAME.ZIP", old, Settings(true),
       "LONGFILENAME.ZIP   12345 03-03-92  " + Letters(47) + "\n", false},
      {"long name, 48 characters: as long as 62, wrapped into one piece",
       "LONGFILENAME.ZIP " + Letters(48) + "\n", "LONGFILENAME.ZIP", std::nullopt, Settings(true),
       "LONGFILENAME.ZIPMISSING           " + Letters(48) + "\n", false},
      {"long name alone", "LONGFILENAME.ZIP\n", "LONGFILENAME.ZIP", std::nullopt, Settings(false),
       "LONGFILENAME.ZIPMISSING\n", false},
      {"long name and blanks", "LONGFILENAME.ZIP   \n", "LONGFILENAME.ZIP", old, Settings(false),
       "LONGFILENAME.ZIP   12345 03-03-92  \n", false},
      // The standard form keeps its description from index 13, blanks and all.
      {"standard line, description after more blanks", "FILE.ZIP       two more\n", "FILE.ZIP", std::nullopt,
       Settings(false), "FILE.ZIP     MISSING             two more\n", false},
  };
  // Text and new flag are checked separately, so a wrong layout and a wrong mark fail as different
  // expectations.
  for (const Case& c : cases) {
    const MasterEntry result = FormatMasterEntry(c.entryLine, c.fileName, c.found, c.settings);
    EXPECT_EQ(result.text, c.text) << c.what << "\n  entry line: \"" << c.entryLine << "\"";
    EXPECT_EQ(result.isNew, c.isNew) << c.what << "\n  entry line: \"" << c.entryLine << "\"";
  }
}

}  // namespace
}  // namespace generator
