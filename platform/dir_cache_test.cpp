/*
 * Tests DirectoryListing, a per-directory set of names that answers case-insensitive lookups for a
 * regular file, a directory or any entry, and DirectoryCache, which hands out listings by path.
 * When the name written in capitals exists with the wanted kind, a lookup is answered by a stat
 * and the directory is not read. Otherwise the names are read once, and later lookups use them.
 * Add and Remove keep a read listing in step with changes the program makes on disk. The tests
 * check that such a listing answers as a freshly read one would, without reading the directory
 * again.
 */
#include "platform/dir_cache.h"

#include <cstdio>
#include <optional>
#include <string>
#include <vector>

#include <gtest/gtest.h>
#include <unistd.h>

#include "platform/test_dir.h"

namespace platform {
namespace {

using testing::MakeDirectory;
using testing::TempDir;
using testing::WriteBytes;

// Prints the name FindRegular found, or "(none)", so expectations compare plain strings.
std::string ShowRegular(DirectoryListing& listing, std::string_view pattern) {
  const std::optional<FoundEntry> found = listing.FindRegular(pattern);
  return found ? std::string(found->name) : "(none)";
}

// Does the same for Find, which returns a pointer to the stored name, or null when nothing
// matches.
std::string ShowFind(DirectoryListing& listing, std::string_view name, EntryKind kind) {
  const std::string* found = listing.Find(name, kind);
  return found != nullptr ? *found : "(none)";
}

// Three names differ only in case: "ALPHA.TXT" and "Alpha.txt" are files, and "alpha.TXT" is a
// directory. In byte order capitals come first ('L' is 0x4C, 'l' is 0x6C), so "ALPHA.TXT" precedes
// "Alpha.txt", which precedes "alpha.TXT".
TEST(DirectoryListingTest, FollowsCreatesAndDeletesAmongNamesEqualButForCase) {
  TempDir dir;
  WriteBytes(dir / "Alpha.txt", "1");
  WriteBytes(dir / "ALPHA.TXT", "22");
  MakeDirectory(dir / "alpha.TXT");
  WriteBytes(dir / "beta.txt", "333");
  DirectoryListing listing(dir.path());
  ASSERT_TRUE(listing.Open());
  EXPECT_EQ(ShowRegular(listing, "alpha.txt"), "ALPHA.TXT");  // first in byte order
  EXPECT_FALSE(listing.listed());                              // the capitals, found by a stat
  // The capitals are a file, so a directory query cannot be answered by a stat and reads the
  // names; size then counts all four entries, beta.txt included.
  EXPECT_EQ(ShowFind(listing, "ALPHA.txt", EntryKind::kDirectory), "alpha.TXT");
  EXPECT_TRUE(listing.listed());
  EXPECT_EQ(listing.size(), 4u);

  // Each step changes the disk as the program would and tells the listing.
  struct Step {
    const char* action;  // "create", "delete" or "mkdir"
    const char* name;
    const char* regular;    // what "alpha.txt" finds then
    const char* wildcard;   // what "A*.TXT" finds then: the first in byte order
    const char* directory;  // what "ALPHA.txt" as a directory finds then
  };
  // Each row holds the answers right after its change. In the third row the regular files are
  // "AlPHA.txt", "Alpha.txt" and "alpha.txt": "alpha.txt" finds its exact spelling, while the
  // wildcard has no exact name and takes "AlPHA.txt", first in byte order.
  const Step steps[] = {
      {"delete", "ALPHA.TXT", "Alpha.txt", "Alpha.txt", "alpha.TXT"},
      {"create", "AlPHA.txt", "AlPHA.txt", "AlPHA.txt", "alpha.TXT"},  // 'P' sorts before 'p'
      {"create", "alpha.txt", "alpha.txt", "AlPHA.txt", "alpha.TXT"},  // now the name as written
      {"delete", "alpha.txt", "AlPHA.txt", "AlPHA.txt", "alpha.TXT"},
      {"delete", "AlPHA.txt", "Alpha.txt", "Alpha.txt", "alpha.TXT"},
      {"mkdir", "ALPHA.TXT", "Alpha.txt", "Alpha.txt", "ALPHA.TXT"},  // listed with no type: a stat tells
      {"delete", "Alpha.txt", "(none)", "(none)", "ALPHA.TXT"},
      {"create", "ALPHA.txt", "ALPHA.txt", "ALPHA.txt", "ALPHA.TXT"},
  };
  // The disk changes before the listing is told, so any stat a later lookup makes agrees with the
  // names Add and Remove keep.
  for (const Step& step : steps) {
    const std::string path = dir / step.name;
    const std::string action = step.action;
    if (action == "create") {
      WriteBytes(path, "new");
      listing.Add(step.name);
    } else if (action == "mkdir") {
      MakeDirectory(path);
      listing.Add(step.name);
    } else {
      // A failed remove ends the test, because the listing would then be told of a change the disk
      // never had.
      ASSERT_EQ(std::remove(path.c_str()), 0) << path;
      listing.Remove(step.name);
    }
    EXPECT_EQ(ShowRegular(listing, "alpha.txt"), step.regular) << step.action << " " << step.name;
    EXPECT_EQ(ShowFind(listing, "ALPHA.txt", EntryKind::kDirectory), step.directory)
        << step.action << " " << step.name;
    EXPECT_EQ(ShowRegular(listing, "A*.TXT"), step.wildcard) << step.action << " " << step.name;
  }
  // beta.txt is untouched by the steps; its size, 3 bytes from "333", comes from the info the
  // lookup returns.
  EXPECT_EQ(ShowRegular(listing, "BETA.TXT"), "beta.txt");
  EXPECT_EQ(listing.FindRegular("BETA.TXT")->info.sizeBytes, 3u);
}

// Each case runs on two listings of one directory: fresh, which reads names only when a lookup
// needs them, and listed, read in advance by ReadNamesOnce. Both must give the same name, and
// fresh.listed() shows whether the answer needed the names. Capitals exist for README.TXT,
// DATA.ZIP (a directory) and LINK.TXT (a dangling link).
TEST(DirectoryListingTest, ANameFoundInCapitalsIsTheAnswerTheListingGives) {
  TempDir dir;
  WriteBytes(dir / "README.TXT", "1");
  WriteBytes(dir / "ReadMe.txt", "2");
  MakeDirectory(dir / "DATA.ZIP");
  WriteBytes(dir / "Data.zip", "3");
  WriteBytes(dir / "Mixed.Txt", "4");
  ASSERT_EQ(symlink("nowhere", (dir / "LINK.TXT").c_str()), 0);
  struct Case {
    const char* name;
    EntryKind kind;  // kRegular: FindRegular, else Find
    const char* found;
    bool listed;  // the directory had to be read
  };
  // The capitals answer only when they exist with the wanted kind. Looked up as a regular file,
  // "data.zip" falls back to the listing and finds "Data.zip". The dangling LINK.TXT is found only
  // by a kAny lookup among the names.
  const Case cases[] = {
      {"readme.txt", EntryKind::kRegular, "README.TXT", false},
      {"Readme.Txt", EntryKind::kAny, "README.TXT", false},
      {"data.zip", EntryKind::kDirectory, "DATA.ZIP", false},
      {"data.zip", EntryKind::kRegular, "Data.zip", true},  // the capitals are a directory
      {"data.zip", EntryKind::kAny, "DATA.ZIP", false},
      {"mixed.txt", EntryKind::kRegular, "Mixed.Txt", true},
      {"MIXED.TXT", EntryKind::kRegular, "Mixed.Txt", true},
      {"readme.*", EntryKind::kRegular, "README.TXT", true},  // a pattern is matched in the listing
      {"none.txt", EntryKind::kRegular, "(none)", true},
      {"link.txt", EntryKind::kAny, "LINK.TXT", true},  // a dangling link: only the listing has it
      {"link.txt", EntryKind::kRegular, "(none)", true},
  };
  for (const Case& c : cases) {
    DirectoryListing fresh(dir.path());
    DirectoryListing listed(dir.path());
    ASSERT_TRUE(fresh.Open());
    ASSERT_TRUE(listed.Open());
    // Reads the names now, so this listing can answer every case from them.
    listed.ReadNamesOnce();
    const auto show = [&c](DirectoryListing& listing) {
      return c.kind == EntryKind::kRegular ? ShowRegular(listing, c.name) : ShowFind(listing, c.name, c.kind);
    };
    EXPECT_EQ(show(fresh), c.found) << c.name << " kind " << static_cast<int>(c.kind);
    EXPECT_EQ(show(listed), c.found) << c.name << " kind " << static_cast<int>(c.kind);
    EXPECT_EQ(fresh.listed(), c.listed) << c.name << " kind " << static_cast<int>(c.kind);
  }
}

// 300 groups start with the capital and mixed spellings. Groups that are not multiples of 3 lose
// both, and each even group gains the lower-case spelling: a file for multiples of 4, a directory
// otherwise. That leaves 600 - 400 + 150 = 350 names.
TEST(DirectoryListingTest, ChangedListingAnswersAsAFreshlyReadOne) {
  TempDir dir;
  constexpr int kGroups = 300;
  // Three spellings of each name; long names so that the removed ones make
  // the listing pack its names again.
  auto spelling = [](int group, int variant) {
    const std::string number = std::to_string(group);
    switch (variant) {
      case 0: return "DESCRIPTION-OF-FILE-" + number + ".TXT";
      case 1: return "description-of-file-" + number + ".txt";
      default: return "Description-Of-File-" + number + ".Txt";
    }
  };
  for (int group = 0; group < kGroups; ++group) {
    WriteBytes(dir / spelling(group, 0), "a");
    WriteBytes(dir / spelling(group, 2), "b");
  }
  DirectoryListing changed(dir.path());
  ASSERT_TRUE(changed.Open());
  ASSERT_EQ(ShowRegular(changed, "x"), "(none)");  // reads the names
  // The counters are taken after the first read, so an unchanged directoryReads below shows that
  // Add and Remove never read the directory again.
  const DirectoryCacheCounters start = GetDirectoryCacheCounters();
  for (int group = 0; group < kGroups; ++group) {
    if (group % 3 == 0) continue;
    for (const int variant : {0, 2}) {
      ASSERT_EQ(std::remove((dir / spelling(group, variant)).c_str()), 0);
      changed.Remove(spelling(group, variant));
    }
  }
  for (int group = 0; group < kGroups; group += 2) {
    if (group % 4 == 0) {
      WriteBytes(dir / spelling(group, 1), "c");
    } else {
      MakeDirectory(dir / spelling(group, 1));
    }
    changed.Add(spelling(group, 1));
  }
  EXPECT_EQ(GetDirectoryCacheCounters().directoryReads, start.directoryReads);

  DirectoryListing fresh(dir.path());
  ASSERT_TRUE(fresh.Open());
  ASSERT_EQ(ShowRegular(fresh, "x"), "(none)");
  EXPECT_EQ(changed.size(), fresh.size());
  std::vector<std::string> queries = {"*.TXT", "d*", "DESCRIPTION-OF-FILE-1?.*", "*-2??.txt", "*.*"};
  // One query per group, in a spelling no entry has, so every answer comes from case-insensitive
  // matching.
  for (int group = 0; group < kGroups; ++group) queries.push_back("dEscription-of-file-" + std::to_string(group) + ".TXT");
  for (const std::string& query : queries) {
    EXPECT_EQ(ShowRegular(changed, query), ShowRegular(fresh, query)) << query;
    for (const EntryKind kind : {EntryKind::kAny, EntryKind::kDirectory, EntryKind::kRegular}) {
      EXPECT_EQ(ShowFind(changed, query, kind), ShowFind(fresh, query, kind))
          << query << " kind " << static_cast<int>(kind);
    }
  }
  // Group 4 lost both old spellings and, as a multiple of 4, gained the lower-case file, which is
  // now its only entry.
  EXPECT_EQ(ShowRegular(changed, "DESCRIPTION-OF-FILE-4.TXT"), "description-of-file-4.txt");
  // Group 2 is even but not a multiple of 4, so its lower-case spelling is a directory.
  EXPECT_EQ(ShowFind(changed, "DESCRIPTION-OF-FILE-2.TXT", EntryKind::kDirectory), "description-of-file-2.txt");
  // Group 3 kept its two files and gained nothing. The capitals sort before
  // "Description-Of-File-3.Txt" because 'E' (0x45) precedes 'e' (0x65).
  EXPECT_EQ(ShowRegular(changed, "description-of-file-3.txt"), "DESCRIPTION-OF-FILE-3.TXT");
}

// A name with a slash or an embedded NUL, an empty name, "." or ".." cannot be an entry of this
// directory. Such names find nothing even though sub/FILE.TXT exists; only "file.txt" finds
// FILE.TXT.
TEST(DirectoryListingTest, NamesThatCannotBeInTheDirectoryFindNothing) {
  TempDir dir;
  MakeDirectory(dir / "sub");
  WriteBytes(dir / "sub/FILE.TXT", "x");
  WriteBytes(dir / "FILE.TXT", "y");
  DirectoryListing listing(dir.path());
  ASSERT_TRUE(listing.Open());
  // 13 bytes: "FILE.TXT", a NUL and ".ZIP"; read as a C string it would be just FILE.TXT.
  const std::string withNul("FILE.TXT\0.ZIP", 13);
  struct Case {
    std::string name;
    const char* regular;
  };
  const Case cases[] = {
      {"sub/FILE.TXT", "(none)"},  // in another directory
      {"SUB/file.txt", "(none)"},
      {withNul, "(none)"},
      {"", "(none)"},
      {".", "(none)"},
      {"..", "(none)"},
      {"file.txt", "FILE.TXT"},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(ShowRegular(listing, c.name), c.regular) << c.name;
    EXPECT_EQ(ShowFind(listing, c.name, EntryKind::kAny), c.regular) << c.name;
  }
}

// Open fails on a missing directory, and the cache returns null without keeping an entry for it.
TEST(DirectoryListingTest, AMissingDirectoryDoesNotOpen) {
  TempDir dir;
  DirectoryListing listing(dir / "none");
  EXPECT_FALSE(listing.Open());
  DirectoryCache cache;
  EXPECT_EQ(cache.Get(dir / "none"), nullptr);
  EXPECT_EQ(cache.cachedCount(), 0u);
}

}  // namespace
}  // namespace platform
