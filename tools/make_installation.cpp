// Builds a RemoteAccess installation to run the programs on:
//   make_installation demo DIR              a small, realistic one
//   make_installation bench DIR AREAS ENTRIES  a large generated one
// Drive C: is DIR/c and drive D: (a CD-ROM) is DIR/d; run with
// MAVIK_DRIVES="C=DIR/c;D=DIR/d" from DIR/c/mavik.
#include <fcntl.h>
#include <sys/stat.h>
#include <sys/time.h>
#include <unistd.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <filesystem>
#include <fstream>
#include <random>
#include <string>
#include <vector>

namespace {

namespace fs = std::filesystem;

// One FILES.RA record as WriteFilesRa lays it out; an Area with an empty name still becomes a full
// 126-byte record, which is how the demo writes an unused slot.
struct Area {
  std::string name;       // empty: unused record
  std::string directory;  // DOS spelling
  std::uint16_t accessLevel = 0;
};

// Parent directories are made first, so callers can write to deep paths in one call; any failure
// of the stream, at open or at write, ends the whole tool with status 1.
void WriteFile(const fs::path& path, const std::string& bytes) {
  fs::create_directories(path.parent_path());
  std::ofstream out(path, std::ios::binary);
  out << bytes;
  if (!out) {
    std::fprintf(stderr, "cannot write %s\n", path.c_str());
    std::exit(1);
  }
}

// Each area becomes a fixed 126-byte record: byte 0 holds the name's length and bytes 1 onward its
// text, byte 32 holds the directory's length and bytes 33 onward its text, and bytes 114-115 hold
// the access level low byte first. For example, level 100 is written as 0x64, 0x00, and
// "Utilities" puts 9 in byte 0.
void WriteFilesRa(const fs::path& path, const std::vector<Area>& areas) {
  std::string bytes;
  for (const Area& area : areas) {
    std::string record(126, '\0');
    record[0] = static_cast<char>(area.name.size());
    record.replace(1, area.name.size(), area.name);
    record[32] = static_cast<char>(area.directory.size());
    record.replace(33, area.directory.size(), area.directory);
    record[114] = static_cast<char>(area.accessLevel & 0xFF);
    record[115] = static_cast<char>(area.accessLevel >> 8);
    bytes += record;
  }
  WriteFile(path, bytes);
}

// A file of the given size (sparse: no data written) dated at local noon.
void MakeDataFile(const fs::path& path, std::uint64_t size, int year, int month, int day) {
  fs::create_directories(path.parent_path());
  const int fd = open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
  if (fd < 0 || ftruncate(fd, static_cast<off_t>(size)) != 0) {
    std::fprintf(stderr, "cannot create %s\n", path.c_str());
    std::exit(1);
  }
  close(fd);
  // tm_isdst = -1 lets mktime decide whether daylight saving applies on that date, so the stamp is
  // 12:00 local time either way.
  std::tm when{};
  when.tm_year = year - 1900;
  when.tm_mon = month - 1;
  when.tm_mday = day;
  when.tm_hour = 12;
  when.tm_isdst = -1;
  // The access and modification times are set to the same value; the second mktime sees the
  // already normalised tm and returns the same seconds.
  const timeval times[2] = {{std::mktime(&when), 0}, {std::mktime(&when), 0}};
  utimes(path.c_str(), times);
}

// Puts a CR before every LF. Input must use bare "\n", because an existing "\r\n" would become
// "\r\r\n".
std::string Crlf(const std::string& text) {
  std::string out;
  for (const char c : text) {
    if (c == '\n') out += '\r';
    out += c;
  }
  return out;
}

// MAVIK.CFG as DOS text: the first line must equal the viewer's version, the viewer reads the
// second and third lines as the sysop and BBS names, and headerStyle fills the line after "0".
// Bench edits this text by searching for the "C:\RA\LISTS" line and the "4" line, so changing
// those lines here means changing Bench too.
std::string Config(const std::string& headerStyle) {
  return Crlf(
      "2.1\n"
      "Pat Sysop\n"
      "The Night Owl BBS\n"
      "C:\\RA\\\n"
      "C:\\RA\\LISTS\n"
      "*MISSING*\n"
      "4\n"
      "0\n" +
      headerStyle +
      "\n"
      "2\n"
      "C:\\MAVIK\\FILEAREA.ASC\n"
      "C:\\MAVIK\\FILEAREA.ANS\n"
      "C:\\MAVIK\\ALLFILES.TXT\n"
      "C:\\MAVIK\\TOP.TXT\n"
      "14\n"
      "1\n");
}

// Wipes root and builds a small installation: six FILES.RA records, one of them unused and one at
// level 100, FILES.BBS lists with a leading blank line, a dash separator, a listed file with no
// data, a lower-case data file and list name, and '|' continuations, a D: area whose list lies in
// the alternate directory, and the header template. The root is printed on stdout.
int Demo(const fs::path& root) {
  fs::remove_all(root);
  const fs::path c = root / "c";
  const fs::path d = root / "d";
  // Today's date decides which files are new; date the newest ones a few days back.
  const std::time_t now = std::time(nullptr);
  std::tm recent = *std::localtime(&now);
  // tm_mday may fall to zero or below here; mktime normalises it before ry/rm/rd are read. For
  // example, the 2nd minus 3 gives -1, which becomes the last day but one of the previous month.
  recent.tm_mday -= 3;
  std::mktime(&recent);
  const int ry = recent.tm_year + 1900, rm = recent.tm_mon + 1, rd = recent.tm_mday;

  // The directory spellings differ on purpose: one has a trailing backslash, one has no drive
  // letter, and one is on the D: drive.
  WriteFilesRa(c / "RA" / "FILES.RA",
               {
                   {"Games - Shareware", "C:\\FILES\\GAMES\\", 10},
                   {"Utilities", "\\FILES\\UTILS", 10},
                   {"", "", 0},  // unused record
                   {"Sysop Only", "C:\\FILES\\SYSOP", 100},  // excluded in MAVIK.CFG
                   {"CD-ROM: Night Owl 7", "D:\\NIGHTOWL", 20},
                   {"Uploads", "C:\\FILES\\UPLOADS", 5},
               });
  WriteFile(c / "FILES" / "GAMES" / "FILES.BBS",
            Crlf(" Games area, maintained by the sysop\n"
                 "DOOM19S.ZIP  Doom v1.9 shareware episode. Rip and tear\n"
                 "             through the moon bases of Phobos.\n"
                 "WOLF3D.ZIP   Wolfenstein 3-D v1.4 shareware, the one that started it all\n"
                 "COMMANDR.ZIP Commander Keen 1: Marooned on Mars, shareware episode with a long description that wraps\n"
                 "TETRIS.ARJ   Falling blocks, the classic\n"
                 "-------------------------------------------------\n"
                 "CIV.ZIP      Civilization demo (this file is listed but gone)\n"));
  MakeDataFile(c / "FILES" / "GAMES" / "DOOM19S.ZIP", 2394339, 1995, 5, 23);
  // The list names WOLF3D.ZIP, but the file on disk is lower case, so only a lookup that ignores
  // case finds it.
  MakeDataFile(c / "FILES" / "GAMES" / "wolf3d.zip", 711233, 1993, 2, 1);
  MakeDataFile(c / "FILES" / "GAMES" / "COMMANDR.ZIP", 301277, 1991, 12, 14);
  // Only the three-days-back date puts a file among the newest; the other files have fixed old
  // dates.
  MakeDataFile(c / "FILES" / "GAMES" / "TETRIS.ARJ", 41877, ry, rm, rd);

  WriteFile(c / "FILES" / "UTILS" / "files.bbs",
            Crlf("PKZ204G.EXE  PKZIP 2.04g, the archiver everybody uses\n"
                 "ARJ241A.EXE  ARJ 2.41a archiver\n"
                 "LIST90H.ZIP  Vernon Buerg's LIST, file viewer\n"));
  MakeDataFile(c / "FILES" / "UTILS" / "PKZ204G.EXE", 202574, 1993, 2, 1);
  MakeDataFile(c / "FILES" / "UTILS" / "ARJ241A.EXE", 243425, ry, rm, rd);
  MakeDataFile(c / "FILES" / "UTILS" / "LIST90H.ZIP", 98345, 1994, 7, 4);

  // The sysop area has a list but no data files.
  WriteFile(c / "FILES" / "SYSOP" / "FILES.BBS", Crlf("SECRET.ZIP   Not for callers\n"));

  // A CD-ROM area: its list lives in the alternate directory as FILES.5.
  WriteFile(c / "RA" / "LISTS" / "FILES.5",
            Crlf("GOPHER.ZIP   Gopher client for DOS\n"
                 "KERMIT.ZIP   MS-Kermit 3.14\n"
                 "             | Columbia University\n"));
  MakeDataFile(d / "NIGHTOWL" / "GOPHER.ZIP", 184320, 1992, 11, 2);
  MakeDataFile(d / "NIGHTOWL" / "KERMIT.ZIP", 419830, 1992, 10, 30);

  WriteFile(c / "FILES" / "UPLOADS" / "FILES.BBS", Crlf("NEWGAME.ZIP  Fresh upload, not yet checked\n"));
  MakeDataFile(c / "FILES" / "UPLOADS" / "NEWGAME.ZIP", 1048576, ry, rm, rd);

  WriteFile(c / "MAVIK" / "MAVIK.CFG", Config("2"));
  // Values are placed on their tokens: right-aligned numbers end on the
  // token's closing @, the centred BBS name sits on column 39.
  const std::string rule = " " + std::string(77, '=') + "\n";
  // The second row has 2 + 8 + 59 = 69 columns before "@>MAVIK@", so that token takes columns
  // 70-77.
  WriteFile(c / "MAVIK" / "MAVIK.HDR",
            Crlf(rule + std::string(36, ' ') + "@^BBS@\n" +
                 "  @FANAME@" + std::string(59, ' ') + "@>MAVIK@\n" +
                 "  Files:@>CNT@    Bytes:     @>BYTC@    Level:@>LV@    @DT@     @TM@\n" + rule));
  WriteFile(c / "MAVIK" / "TOP.TXT",
            Crlf("            The Night Owl BBS - complete list of files\n"
                 "            Call us at 555-0199, 24 hours a day\n\n"));
  std::printf("%s\n", root.c_str());
  return 0;
}

// The fixed seed 12345 makes the same arguments give the same installation on each run. Every
// random() draw shifts all the draws after it, so adding or reordering a draw changes the whole
// output. Each AREAn list gets `entries` lines of 2-15 random words; about one line in four gets a
// continuation line, and about 19 in 20 get a data file.
int Bench(const fs::path& root, int areaCount, int entries) {
  fs::remove_all(root);
  const fs::path c = root / "c";
  std::vector<Area> areas;
  std::mt19937 random(12345);
  const char* words[] = {"shareware", "utility", "for", "DOS", "the", "best", "archive", "with", "source",
                         "registered", "version", "game", "of", "update", "fixes", "text", "viewer"};
  for (int a = 1; a <= areaCount; ++a) {
    const std::string dir = "AREA" + std::to_string(a);
    areas.push_back({"Area number " + std::to_string(a), "C:\\FILES\\" + dir, 10});
    const fs::path areaDir = c / "FILES" / dir;
    fs::create_directories(areaDir);
    std::string list;
    // About 70 bytes per entry, to avoid repeated growth of the list string.
    list.reserve(static_cast<std::size_t>(entries) * 70);
    for (int e = 0; e < entries; ++e) {
      char name[16];
      // "F%07d.ZIP" gives 12 characters for entries below ten million, and resize pads the name to
      // 13, so the description starts in column 14, as "DOOM19S.ZIP  " does in the demo.
      std::snprintf(name, sizeof name, "F%07d.ZIP", e);
      std::string line = name;
      line.resize(13, ' ');
      const int wordCount = 2 + static_cast<int>(random() % 14);
      for (int w = 0; w < wordCount; ++w) {
        if (w) line += ' ';
        line += words[random() % (sizeof words / sizeof *words)];
      }
      list += line + "\r\n";
      // The continuation line is 13 blanks, "| " and one of the first five words.
      if (random() % 4 == 0) list += "             | " + std::string(words[random() % 5]) + " continued\r\n";
      if (random() % 20 != 0) {  // one in twenty is missing
        // Sizes are 0-2999999 bytes and years 1990-2019; days stop at 28, so the date exists in
        // every month.
        MakeDataFile(areaDir / name, random() % 3000000, 1990 + static_cast<int>(random() % 30),
                     1 + static_cast<int>(random() % 12), 1 + static_cast<int>(random() % 28));
      }
    }
    WriteFile(areaDir / "FILES.BBS", list);
  }
  WriteFilesRa(c / "RA" / "FILES.RA", areas);
  std::string config = Config("1");
  // No alternate directory and no exclusions in the benchmark.
  config.replace(config.find("C:\\RA\\LISTS"), 11, "");
  // This blanks the line holding 4. The "14" line cannot match because its 4 follows a '1', not
  // "\r\n".
  config.replace(config.find("\r\n4\r\n"), 5, "\r\n\r\n");
  WriteFile(c / "MAVIK" / "MAVIK.CFG", config);
  WriteFile(c / "MAVIK" / "TOP.TXT", Crlf("Benchmark\n"));
  return 0;
}

}  // namespace

// The argument count must match exactly. atoi gives 0 for text that is not a number, so "bench DIR
// x y" builds an installation with no areas and an empty FILES.RA instead of failing. A bad
// command line exits with 2.
int main(int argc, char** argv) {
  const std::string mode = argc > 1 ? argv[1] : "";
  if (mode == "demo" && argc == 3) return Demo(argv[2]);
  if (mode == "bench" && argc == 5) return Bench(argv[2], std::atoi(argv[3]), std::atoi(argv[4]));
  std::fprintf(stderr, "usage: make_installation demo DIR | bench DIR AREAS ENTRIES\n");
  return 2;
}
