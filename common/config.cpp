// Reading MAVIK.CFG: its sixteen lines by position, and the paths derived
// from where it lies.
#include "common/config.h"

#include <climits>

#include "common/area_walk.h"
#include "common/format.h"
#include "common/text_line.h"
#include "platform/dos_clock.h"
#include "platform/dos_text.h"

namespace common {

namespace {

// Every line except the exclusion line (7) is cut to this length; the exclusion line is cut to
// kMaxExclusionChars.
constexpr std::size_t kMaxLineChars = 255;
constexpr std::size_t kMaxExclusionChars = 699;
constexpr int kExclusionLine = 7;

// ReadConfig does not cut these fields to these limits; a longer value is reported as an error.
constexpr std::size_t kMaxSysopName = 35;
constexpr std::size_t kMaxBbsName = 30;
constexpr std::size_t kMaxMissingFilesString = 10;

// Every year divisible by 4 counts as a leap year here, with no century rule.
bool IsLeapByDos(int year) { return year % 4 == 0; }

// February's length depends on the year passed in, which NewFileCutoff takes from today's date,
// not from the month it has stepped back to.
int MonthLength(int month, int leapYear) {
  switch (month) {
    case 4:
    case 6:
    case 9:
    case 11:
      return 30;
    case 2:
      return IsLeapByDos(leapYear) ? 29 : 28;
    default:
      return 31;
  }
}

}  // namespace

// A missing file gives kNotFound with no lines. Otherwise the result always holds exactly
// `lineCount` entries, and lines the file lacks stay nullopt.
ConfigFile ReadConfigLines(std::string_view configPath, int lineCount) {
  ConfigFile file;
  const auto host = platform::ResolvePath(configPath);
  if (!host || !platform::FileExists(configPath)) {
    file.status = ConfigReadStatus::kNotFound;
    return file;
  }
  platform::DosTextReader reader;
  if (!reader.Open(*host)) {
    file.status = ConfigReadStatus::kUnreadable;
    file.errorText = reader.errorText();
    return file;
  }
  // A physical line is read whole and cut to its limit, so one over-long line
  // cannot push the settings after it onto the wrong line numbers.
  std::string piece;
  for (int number = 1; number <= lineCount; ++number) {
    std::string line;
    bool any = false;
    // A piece without a trailing '\n' is part of a longer physical line, so pieces are joined
    // until one ends the line or the file ends.
    while (reader.ReadLine(piece)) {
      any = true;
      line += piece;
      if (!piece.empty() && piece.back() == '\n') break;
    }
    // No piece at all means the file has ended: this line and all later ones stay missing.
    if (!any) break;
    if (!line.empty() && line.back() == '\n') line.pop_back();
    const std::size_t limit = number == kExclusionLine ? kMaxExclusionChars : kMaxLineChars;
    if (line.size() > limit) line.resize(limit);
    file.lines.emplace_back(std::move(line));
  }
  // A read error keeps the lines already read but marks the whole file unreadable.
  if (reader.failed()) {
    file.status = ConfigReadStatus::kUnreadable;
    file.errorText = reader.errorText();
  }
  file.lines.resize(static_cast<std::size_t>(lineCount));
  return file;
}

// The running value saturates at 32768 so a long digit run cannot overflow `long`. "-40000" gives
// -32768, "40000" gives 32767, and "12ab" gives 12.
int ParseDecimal(std::string_view text) {
  std::size_t i = 0;
  while (i < text.size() && (text[i] == ' ' || text[i] == '\t')) ++i;
  bool negative = false;
  if (i < text.size() && (text[i] == '+' || text[i] == '-')) {
    negative = text[i] == '-';
    ++i;
  }
  long value = 0;
  for (; i < text.size() && text[i] >= '0' && text[i] <= '9'; ++i) {
    value = value * 10 + (text[i] - '0');
    if (value > 32768) value = 32768;  // saturate: the value is held in 16 bits
  }
  if (negative) value = -value;
  if (value > SHRT_MAX) value = SHRT_MAX;
  return static_cast<int>(value);
}

// Each comma or blank ends a token, so "5, 7" yields the tokens "5", "" and "7". The empty token
// parses as 0 and is skipped, and entries past the 200th are dropped.
ExcludedAreas ParseExcludedAreas(std::string_view line) {
  ExcludedAreas areas{};
  std::size_t count = 0;
  std::size_t pos = 0;
  while (pos < line.size()) {
    std::size_t end = pos;
    while (end < line.size() && line[end] != ',' && line[end] != ' ') ++end;
    const int value = ParseDecimal(line.substr(pos, end - pos));
    if (value != 0 && count < areas.size()) areas[count++] = static_cast<std::int16_t>(value);
    pos = end + 1;  // past the one separator that ended the token
  }
  return areas;
}

bool IsExcluded(const ExcludedAreas& excluded, int areaNumber) {
  for (const std::int16_t entry : excluded) {
    // Unused slots hold 0, so a zero entry never matches.
    if (entry != 0 && entry == areaNumber) return true;
  }
  return false;
}

// Example: today March 5 and days 10. 10 is not less than 5, so the cutoff steps back to February
// with 5 days remaining. 5 is less than 28, so the cutoff is February 23.
platform::DosDate NewFileCutoff(int days, const platform::DosDate& today, bool* bell) {
  if (bell) *bell = false;
  // A negative count would give a day past the end of the month; count it as 0.
  int remaining = days < 0 ? 0 : days;
  platform::DosDate cutoff = today;
  int day = today.day;
  // Zero days gives today. Days equal to today's day fall through to the loop: March 5 with 5 days
  // gives February 28.
  if (remaining < day) {
    cutoff.day = day - remaining;
    return cutoff;
  }
  // At most four months are stepped back. If that is not far enough, `bell` is set and the cutoff
  // is the first day checked in the fourth month back's length, its last day.
  for (int step = 0; step < 4; ++step) {
    if (cutoff.month == 1) {
      cutoff.month = 12;
      --cutoff.year;
    } else {
      --cutoff.month;
    }
    remaining -= day;
    day = MonthLength(cutoff.month, today.year);
    if (remaining < day) {
      cutoff.day = day - remaining;
      return cutoff;
    }
  }
  if (bell) *bell = true;
  cutoff.day = day;
  return cutoff;
}

// The separator is kept in the directory. "X:mavik.cfg" has no separator, so it gives plain
// "mavik.hdr" without the drive.
std::string CustomHeaderPathFor(std::string_view configPath) {
  // Only a separator counts: a drive prefix such as X: goes with the file name.
  // Paths take / as well as \, so sub/mavik.cfg finds sub/mavik.hdr.
  const std::size_t last = configPath.find_last_of("\\/");
  const std::string directory(last == std::string_view::npos ? std::string_view() : configPath.substr(0, last + 1));
  return directory + "mavik.hdr";
}

Config ReadConfig(std::string_view configPath, ProblemReporter& reporter, bool* bell) {
  if (bell) *bell = false;
  const std::string path(configPath);
  ConfigFile file = ReadConfigLines(configPath);
  if (file.status == ConfigReadStatus::kNotFound) {
    reporter.Error({Format("ERROR!!   -> Could not find config. file \"%s\".", path.c_str())});
  }
  if (file.status == ConfigReadStatus::kUnreadable) {
    reporter.Error({Format("ERROR!!   -> Could not read config. file \"%s\".", path.c_str()),
                    std::string(kContinuation) + file.errorText});
  }
  const auto line = [&file](int number) -> const std::optional<std::string>& {
    return file.lines[static_cast<std::size_t>(number - 1)];
  };

  Config config;
  // A missing first line skips the version check entirely.
  if (line(1) && *line(1) != kVersion) {
    reporter.Error({Format("ERROR!!   -> \"%s\" is not fully compatible with Mavikline v%s.", path.c_str(),
                           kVersion),
                    "             Please run MAVIKCFG.EXE to correct this problem."});
  }
  if (line(2)) {
    if (line(2)->size() > kMaxSysopName) {
      reporter.Error({"ERROR!!   -> The sysop name has too many characters.",
                      "             Like in RACONFIG.EXE, the maximum length is 35 characters."});
    }
    config.sysopName = AsOneTextLine(*line(2));
  }
  if (line(3)) {
    if (line(3)->size() > kMaxBbsName) {
      reporter.Error({"ERROR!!   -> The BBS name has too many characters.",
                      "             Like in RACONFIG.EXE, the maximum length is 30 characters."});
    }
    config.bbsName = AsOneTextLine(*line(3));
  }
  if (line(4)) config.raDirectory = *line(4);
  if (line(5)) {
    std::string alternate = StripTrailingBackslash(*line(5));
    // An alternate directory that does not exist is cleared after the warning, so the walk falls
    // back to each area's own FILES.BBS.
    if (!alternate.empty() && !platform::DirectoryExists(alternate)) {
      reporter.Warning(
          {Format("WARNING!! -> Alternate Files List Directory '%s' not found.", alternate.c_str())});
      alternate.clear();
    }
    config.altFileListPath = alternate;
  }
  if (line(6)) {
    if (line(6)->size() > kMaxMissingFilesString) {
      reporter.Error({"ERROR!!   -> The maximum Missing Files String length is 10 characters."});
    }
    config.missingFilesString = AsOneTextLine(*line(6));
  }
  if (line(7)) config.excludedAreas = ParseExcludedAreas(*line(7));
  if (line(8)) config.keepBackupFiles = *line(8) == "1";
  if (line(9)) {
    config.headerLineCount = 9;
    if (*line(9) == "1") {
      config.headerStyle = 1;
    } else if (*line(9) == "2") {
      config.headerStyle = 2;
    } else {
      // Any value other than exactly "1" or "2", including an empty one, selects the custom header
      // beside the configuration.
      config.headerStyle = 3;
      config.customHeaderPath = CustomHeaderPathFor(configPath);
    }
  }
  if (line(10)) config.bulletinStyle = *line(10) == "1" ? 1 : *line(10) == "2" ? 2 : 3;
  if (line(11)) config.asciiBulletinPath = *line(11);
  if (line(12)) config.ansiBulletinPath = *line(12);
  if (line(13)) config.masterFilelistPath = *line(13);
  if (line(14)) config.topFilePath = *line(14);
  if (line(15)) {
    config.newFileDays = *line(15);
    if (!config.newFileDays.empty()) {
      config.newFileCutoff = NewFileCutoff(ParseDecimal(config.newFileDays), platform::GetDate(), bell);
    }
  }
  // Only the exact text "1" turns wrapping on; "1 " or "yes" leave it off.
  if (line(16)) config.wrapDescriptions = *line(16) == "1";
  return config;
}

}  // namespace common
