// Round trip through both line programs, in-process: an installation of one
// area whose name, BBS name, header style or template and list come from the
// input goes through mavik and then mavikdel -2. The list must come back as
// exactly its own lines, as DOS text (CR dropped, nothing after a Ctrl-Z,
// lines in the 255-character pieces they were read in), less an old header
// block it started with; in between, its header is lines of exactly 78
// characters. A run that refuses (old v1.X header, a template that cannot be
// used) must leave the list as it was.
//
// Input: a flags byte (header style, keep backups, outputs on), then the area
// name, the BBS name and the template, each a length byte and its bytes, then
// the list's bytes.
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "fuzz_support.h"
#include "generator/driver.h"
#include "remover/driver.h"

namespace {

// 0xFF ends a header block; no file entry can start with it.
constexpr char kEndMark = '\xFF';

std::string Record(std::string_view name, std::string_view directory) {
  std::string record(126, '\0');
  record[0] = static_cast<char>(name.size());
  record.replace(1, name.size(), name);
  record[32] = static_cast<char>(directory.size());
  record.replace(33, directory.size(), directory);
  return record;
}

// A value as a line of MAVIK.CFG can carry it: the bytes that end a DOS text
// line cannot be inside one.
std::string ConfigValue(std::string value) {
  std::string out;
  for (const char c : value) {
    if (c != '\n' && c != '\r' && c != '\x1A') out += c;
  }
  return out;
}

bool IsHeaderEnd(std::string_view piece) {
  return piece.size() == 80 && piece.back() == '\n' && piece[78] == kEndMark;
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  fuzz::SilenceStdout();
  const std::string& dir = fuzz::ScratchDir();
  for (const char* sub : {"/c", "/c/RA", "/c/MAVIK", "/c/AREA"}) mkdir((dir + sub).c_str(), 0755);
  setenv("MAVIK_DRIVES", ("C=" + dir + "/c").c_str(), 1);
  setenv("TZ", "UTC", 1);
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  std::string_view input(reinterpret_cast<const char*>(data), size);
  if (input.empty()) return 0;
  const unsigned flags = static_cast<unsigned char>(input.front());
  input.remove_prefix(1);
  const int headerStyle = 1 + static_cast<int>(flags % 3);
  const bool keepBackups = (flags & 4) != 0;
  const bool outputsOn = (flags & 8) != 0;
  const std::string areaName = fuzz::TakeField(input, 30);
  const std::string bbsName = ConfigValue(fuzz::TakeField(input, 30));
  const std::string templateText = fuzz::TakeField(input, 255);
  const std::string list(input);
  if (areaName.empty()) return 0;  // an unused record: nothing to round-trip

  const std::string& dir = fuzz::ScratchDir();
  const std::string listPath = dir + "/c/AREA/FILES.BBS";
  for (const char* stale : {"/c/AREA/FILES.BAK", "/c/AREA/files.bak", "/c/MAVIK/ALLFILES.TXT",
                            "/c/MAVIK/AREAS.ASC", "/c/MAVIK/AREAS.ANS"}) {
    unlink((dir + stale).c_str());
  }
  fuzz::WriteFile(listPath, list);
  fuzz::WriteFile(dir + "/c/RA/FILES.RA", Record(areaName, "C:\\AREA"));
  fuzz::WriteFile(dir + "/c/MAVIK/MAVIK.HDR", templateText);
  const std::string lines[16] = {"2.1", bbsName, bbsName, "C:\\RA", "", "MISSING", "", keepBackups ? "1" : "0",
                                 headerStyle == 3 ? "3" : std::to_string(headerStyle), "2",
                                 outputsOn ? "C:\\MAVIK\\AREAS.ASC" : "", outputsOn ? "AREAS.ANS" : "",
                                 outputsOn ? "ALLFILES.TXT" : "", "", outputsOn ? "30" : "", "1"};
  std::string cfg;
  for (const std::string& line : lines) cfg += line + "\r\n";
  fuzz::WriteFile(dir + "/c/MAVIK/MAVIK.CFG", cfg);
  if (chdir((dir + "/c/MAVIK").c_str()) != 0) fuzz::Fail("chdir");

  // What the list holds for its readers, and where its own lines begin: an
  // old header block within its first 15 pieces is replaced, a v1.X one
  // stops the run.
  const std::vector<std::string> pieces = fuzz::DosTextPieces(list);
  std::size_t bodyStart = 0;
  bool versionOne = false;
  for (std::size_t i = 0; i < pieces.size() && i < 15; ++i) {
    if (pieces[i].find("Mavikline v1") != std::string::npos) {
      versionOne = true;
      break;
    }
    if (IsHeaderEnd(pieces[i])) {
      bodyStart = i + 1;
      break;
    }
  }
  const std::string body = fuzz::AsDosText(pieces, bodyStart);

  const char* mavikArgs[] = {"mavik", "MAVIK.CFG"};
  const int mavikExit = generator::RunGenerator(2, mavikArgs);
  const std::string afterMavik = fuzz::ReadFile(listPath);
  fuzz::Expect(!fuzz::Exists(dir + "/c/AREA/files.$$$"), "a temporary list was left behind");
  if (mavikExit == 2) {
    fuzz::Expect(afterMavik == list, "a run that stopped changed the list", afterMavik);
    fuzz::Expect(versionOne || headerStyle == 3, "a standard header run stopped", afterMavik);
    return 0;
  }
  fuzz::Expect(!versionOne, "a v1.X header was not refused", afterMavik);

  // The header block: lines of 78 characters holding no byte that ends a
  // line, CR LF after each, the end mark after the last.
  std::size_t at = 0;
  int headerLines = 0;
  for (bool last = false; !last; ++headerLines) {
    fuzz::Expect(afterMavik.size() >= at + 80, "the header block is cut short", afterMavik);
    for (std::size_t i = at; i < at + 78; ++i) {
      const char c = afterMavik[i];
      fuzz::Expect(c != '\n' && c != '\r' && c != '\x1A' && c != '\0', "a header line holds a line end",
                   afterMavik.substr(at, 80));
    }
    last = afterMavik[at + 78] == kEndMark;
    const std::size_t end = at + 78 + (last ? 1 : 0);
    fuzz::Expect(afterMavik.compare(end, 2, "\r\n") == 0, "a header line is not 78 characters",
                 afterMavik.substr(at, 82));
    at = end + 2;
  }
  fuzz::Expect(headerLines == 9 || headerStyle == 3, "a standard header is not nine lines");
  fuzz::Expect(headerLines <= 15, "a header of more than 15 lines");
  fuzz::Expect(afterMavik.compare(at, std::string::npos, body) == 0, "mavik changed the list's own lines",
               afterMavik);

  const char* delArgs[] = {"mavikdel", "-2", "MAVIK.CFG"};
  const int delExit = remover::RunRemover(3, delArgs);
  const std::string afterDel = fuzz::ReadFile(listPath);
  fuzz::Expect(delExit == 0, "mavikdel -2 did not end cleanly", afterDel);
  fuzz::Expect(afterDel == body, "the list did not come back", afterDel);
  fuzz::Expect(!fuzz::Exists(dir + "/c/AREA/files.$$$"), "a temporary list was left behind");
  return 0;
}
