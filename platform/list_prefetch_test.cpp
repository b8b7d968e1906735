#include "platform/list_prefetch.h"

#include <gtest/gtest.h>

#include "platform/dir_cache.h"
#include "platform/dos_files.h"
#include "platform/test_dir.h"

namespace platform {
namespace {

using testing::MakeDirectory;
using testing::ScopedEnv;
using testing::TempDir;
using testing::WriteBytes;

TEST(LookupThreadCountTest, AWholeNumberFromOneToSixtyFourElseTheSinglePass) {
  struct Case {
    const char* value;  // nullptr: unset
    int expected;
  };
  const Case cases[] = {
      {nullptr, 8}, {"", 8},   {"1", 1},  {"4", 4},   {"64", 64}, {"08", 8},        {"0", 1},
      {"65", 1},    {"-3", 1}, {"abc", 1}, {"8x", 1}, {" 8", 1},  {"99999999999", 1},
  };
  for (const Case& c : cases) {
    const ScopedEnv env("MAVIK_THREADS", c.value);
    EXPECT_EQ(LookupThreadCount(), c.expected) << (c.value == nullptr ? "unset" : c.value);
  }
}

// The name of a line as a file list gives it: up to the first blank, none
// for a line starting with a blank, '-' or a line end.
std::string_view NameOf(std::string_view line) {
  if (line.empty() || line[0] == ' ' || line[0] == '-' || line[0] == '\n') return {};
  return line.substr(0, line.find_first_of(" \n"));
}

std::string Describe(const std::optional<FoundFile>& found) {
  if (!found) return "none";
  return found->name + " " + std::to_string(found->sizeBytes) + " " + std::to_string(found->date.year) + "-" +
         std::to_string(found->date.month) + "-" + std::to_string(found->date.day);
}

struct Area {
  TempDir dir;
  std::string files;
  std::string list;
  Area() : files(dir / "files"), list(dir / "FILES.BBS") {
    MakeDirectory(files);
    MakeDirectory(files + "/Sub");
    WriteBytes(files + "/GAME.ZIP", "12345");
    WriteBytes(files + "/gamma.zip", "12");
    WriteBytes(files + "/tool.exe", "1234567");
  }
};

const std::string kList =
    "GAME.ZIP a\r\n"
    " more\r\n"
    "game.zip\r\n"
    "G*.ZIP\r\n"
    "TOOL.EXE " + std::string(300, 'x') + "\r\n" +  // pieces 4 and 5
    "sub\r\n"
    "-\r\n"
    "T?OL.EXE\x1A"
    "AFTER.ZIP\r\n";
// The names and the numbers of their lines as ReadLine cuts them: TOOL.EXE's
// line is two pieces of at most 255 characters, so sub is on line 6.
const std::vector<std::pair<std::uint64_t, std::string>> kAsked = {
    {0, "GAME.ZIP"}, {2, "game.zip"}, {3, "G*.ZIP"}, {4, "TOOL.EXE"}, {6, "sub"}, {8, "T?OL.EXE"},
};

// A lookahead on `threads` threads that has begun on the area's list.
std::unique_ptr<ListPrefetch> BegunOn(const Area& area, int threads) {
  auto prefetch = std::make_unique<ListPrefetch>(threads, NameOf);
  prefetch->Queue("L", HostPath{area.list}, HostPath{area.files});
  prefetch->Begin("L");
  return prefetch;
}

TEST(ListPrefetchTest, AnswersAsTheProgramsOwnLookupDoes) {
  Area area;
  WriteBytes(area.list, kList);
  const HostPath directory{area.files};
  for (const int threads : {1, 2, 8}) {
    SCOPED_TRACE(threads);
    const std::unique_ptr<ListPrefetch> begun = BegunOn(area, threads);
    ListPrefetch& prefetch = *begun;
    for (const auto& [line, name] : kAsked) {
      EXPECT_EQ(Describe(prefetch.FindFirstNormalIn(directory, name, line)),
                Describe(FindFirstNormalIn(directory, name)))
          << name;
    }
  }
}

TEST(ListPrefetchTest, ANameAskedForOnAnotherLineOrDirectoryIsLookedUpAfresh) {
  Area area;
  WriteBytes(area.list, kList);
  const HostPath directory{area.files};
  const std::unique_ptr<ListPrefetch> begun = BegunOn(area, 4);
  ListPrefetch& prefetch = *begun;
  // Another directory holding other files under the same name.
  TempDir other;
  WriteBytes(other / "GAME.ZIP", "1");
  EXPECT_EQ(Describe(prefetch.FindFirstNormalIn(HostPath{other.path()}, "GAME.ZIP", 0)),
            Describe(FindFirstNormalIn(HostPath{other.path()}, "GAME.ZIP")));
  // Not the name the line holds.
  const std::optional<FoundFile> tool = prefetch.FindFirstNormalIn(directory, "TOOL.EXE", 2);
  EXPECT_EQ(Describe(tool), Describe(FindFirstNormalIn(directory, "TOOL.EXE")));
  ASSERT_TRUE(tool);
  EXPECT_EQ(tool->name, "tool.exe");
}

TEST(ListPrefetchTest, AFileTheProgramChangedIsLookedUpAsItIsNow) {
  Area area;
  std::string list;
  for (int i = 0; i < 3000; ++i) list += "F" + std::to_string(i) + ".ZIP\r\n";
  list += "NEW.ZIP\r\n";
  WriteBytes(area.list, list);
  const HostPath directory{area.files};
  const std::unique_ptr<ListPrefetch> begun = BegunOn(area, 4);
  ListPrefetch& prefetch = *begun;
  std::uint64_t line = 0;
  for (int i = 0; i < 3000; ++i, ++line) {
    EXPECT_FALSE(prefetch.FindFirstNormalIn(directory, "F" + std::to_string(i) + ".ZIP", line));
  }
  // Looked up ahead as missing, long since; then the program makes it.
  WriteBytes(area.files + "/new.zip", "123");
  NoteCreated(HostPath{area.files + "/new.zip"});
  EXPECT_EQ(Describe(prefetch.FindFirstNormalIn(directory, "NEW.ZIP", line)),
            Describe(FindFirstNormalIn(directory, "NEW.ZIP")));
  EXPECT_TRUE(prefetch.FindFirstNormalIn(directory, "NEW.ZIP", line).has_value());
  // Most names came from the threads (how many depends on how they ran).
  EXPECT_GT(prefetch.answeredAhead(), 0u);
}

TEST(ListPrefetchTest, ListsAheadAreReadInOrderAndSkippedOnesDropped) {
  std::vector<std::unique_ptr<Area>> areas;
  ListPrefetch prefetch(3, NameOf);
  for (int i = 0; i < 3; ++i) {
    areas.push_back(std::make_unique<Area>());
    WriteBytes(areas.back()->list, "GAME.ZIP\r\ngamma.ZIP\r\n");
    ASSERT_TRUE(prefetch.HasRoom());
    prefetch.Queue("L" + std::to_string(i), HostPath{areas.back()->list}, HostPath{areas.back()->files});
  }
  // The first is skipped by the program, a list never queued comes between.
  prefetch.Begin("not queued");
  prefetch.Begin("L1");
  for (const int i : {1, 2}) {
    if (i == 2) prefetch.Begin("L2");
    const HostPath directory{areas[static_cast<std::size_t>(i)]->files};
    EXPECT_EQ(Describe(prefetch.FindFirstNormalIn(directory, "GAME.ZIP", 0)),
              Describe(FindFirstNormalIn(directory, "GAME.ZIP")));
    const std::optional<FoundFile> gamma = prefetch.FindFirstNormalIn(directory, "gamma.ZIP", 1);
    EXPECT_EQ(Describe(gamma), Describe(FindFirstNormalIn(directory, "gamma.ZIP")));
    EXPECT_TRUE(gamma && gamma->name == "gamma.zip");
  }
}

TEST(ListPrefetchTest, TheProgramTakesTheListingTheThreadsReadUnlessItChangedTheDirectory) {
  Area area;
  WriteBytes(area.list, "MISSING.ZIP\r\n");
  const HostPath directory{area.files};
  ForgetDirectoryCache();
  const DirectoryCacheCounters start = GetDirectoryCacheCounters();
  const std::unique_ptr<ListPrefetch> begun = BegunOn(area, 2);
  ListPrefetch& prefetch = *begun;
  // A missing name needs the listing: read once, for the threads.
  EXPECT_FALSE(prefetch.FindFirstNormalIn(directory, "MISSING.ZIP", 0));
  EXPECT_EQ(GetDirectoryCacheCounters().directoryReads - start.directoryReads, 1u);
  // The program's own lookups in that directory answer from a copy.
  const std::optional<FoundFile> gamma = FindFirstNormalIn(directory, "Gamma.Zip");
  EXPECT_TRUE(gamma && gamma->name == "gamma.zip");
  EXPECT_FALSE(FindFirstNormalIn(directory, "OTHER.ZIP"));
  EXPECT_EQ(GetDirectoryCacheCounters().directoryReads - start.directoryReads, 1u);
  // Once the program has changed a name there, the copy could miss it: the
  // directory is read afresh.
  ForgetDirectoryCache();
  WriteBytes(area.files + "/Other.Zip", "1");
  NoteCreated(HostPath{area.files + "/Other.Zip"});
  const std::optional<FoundFile> other = FindFirstNormalIn(directory, "other.zip");
  EXPECT_TRUE(other && other->name == "Other.Zip");
  EXPECT_EQ(GetDirectoryCacheCounters().directoryReads - start.directoryReads, 2u);
}

TEST(ListPrefetchTest, AfterStopEveryNameIsStillAnswered) {
  Area area;
  WriteBytes(area.list, kList);
  const HostPath directory{area.files};
  const std::unique_ptr<ListPrefetch> begun = BegunOn(area, 8);
  ListPrefetch& prefetch = *begun;
  prefetch.Stop();
  EXPECT_FALSE(prefetch.HasRoom());
  for (const auto& [line, name] : kAsked) {
    EXPECT_EQ(Describe(prefetch.FindFirstNormalIn(directory, name, line)),
              Describe(FindFirstNormalIn(directory, name)));
  }
  prefetch.Stop();  // twice is harmless
}

}  // namespace
}  // namespace platform
