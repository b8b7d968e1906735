// The two views of the selected header: the template as written and the
// simulation filled with a sample area.
#include "viewer/header_view.h"

#include <cstdint>

#include "common/date_time.h"
#include "common/format.h"
#include "common/messages.h"
#include "common/screen_ops.h"
#include "common/template_file.h"

namespace viewer {

namespace colour = common::colour;

// The three records a simulation chooses from; PickSampleArea's results 0 to 2 index this array
// directly, and the texts are shown as they stand.
const std::array<SampleArea, 3> kSampleAreas = {{
    // 0
    {"12",
     "Programming Tools & Libraries",
     "347",
     "58327114",
     "58,327,114",
     "10",
     "CTOOLS22.ZIP",
     "1284003",
     "03-14-94",
     {"[17] C Toolkit 2.2: string, list and window",
      "routines for Borland C++ and Microsoft C, with",
      "full source, a 60-page manual and more than 200",
      "small examples. Shareware, $25 to register."}},
    // 1
    {"3",
     "Games - Arcade and Action",
     "1204",
     "213877092",
     "213,877,092",
     "5",
     "STARFGT3.ZIP",
     "734521",
     "11-02-93",
     {"[142] Star Fighter III: a fast scrolling space",
      "shooter with 24 levels, digitized sound on the",
      "Sound Blaster and two-player mode over a null",
      "modem cable. Needs a 386 and VGA."}},
    // 2
    {"187",
     "CD-ROM: Ham Radio & Hobbies",
     "15882",
     "1903517660",
     "1,903,517,660",
     "32000",
     "QSLPRINT.EXE",
     "88310",
     "07-21-95",
     {"[9] QSL card printer for dot-matrix and laser",
      "printers: reads your log in ADIF or plain text,",
      "sorts by call sign and prints a card or a label",
      "for each contact. 73 de the author!"}},
}};
static_assert(kSampleAreas.size() == 3);

// Works in uint32_t so the multiply wraps modulo 2^32 without overflow; the same second of the day
// gives the same pick on every call.
int PickSampleArea(long secondsOfDay) {
  // The classic linear congruential generator of C libraries: one step from
  // the seed, then bits 16 to 30 as r.
  std::uint32_t state = static_cast<std::uint32_t>(secondsOfDay);
  state = state * 1103515245u + 12345u;
  const int r = static_cast<int>((state >> 16) & 0x7FFF);
  // Scales r from 0..32767 to 0..2: r = 10922 gives 32766 / 32768 = 0, r = 10923 gives 32769 /
  // 32768 = 1, and the largest r, 32767, gives 98301 / 32768 = 2, so the result never reaches 3.
  return static_cast<int>(3L * r / 32768);
}

// Gathers the area's texts, the run's sysop and BBS names and the date and time texts into one
// context, the only place the evaluated lines take values from; the product title goes in as well,
// which is what SimulateHeader later searches the title line for.
common::TemplateContext SampleContext(const ViewerRun& run, const SampleArea& area, const platform::DosDate& date,
                                      const platform::DosTime& time) {
  const common::DateTimeTexts texts = common::FormatDateTime(date, time);
  common::TemplateContext context;
  context.faName = area.areaName;
  context.fa = area.areaNumber;
  context.mavik = common::kProductTitle;
  context.cnt = area.fileCount;
  context.bytc = area.byteTotalCommas;
  context.byt = area.byteTotal;
  context.bbs = run.bbsName;
  context.dtl = texts.longDateText;
  context.dt = texts.shortDateText;
  context.tmm = texts.timeText24;
  context.tm = texts.timeText12;
  context.lv = area.accessLevel;
  context.sysop = run.sysopName;
  return context;
}

namespace {

// run.currentHeader must be a valid index into run.headerList; the entry is looked up on each
// call, so it follows the current selection.
const HeaderEntry& SelectedEntry(const ViewerRun& run) {
  return run.headerList[static_cast<std::size_t>(run.currentHeader)];
}

// The rows a view draws on: the header from row 4 and what stands below it.
// Blanked whole, so nothing of a longer file seen before stays on screen.
void BlankViewRows(ViewerRun& run) {
  // Rows 4 to kLastRow - 1 in every column, with the light grey attribute that cells nothing is
  // written to keep afterwards.
  run.screen->ClearWindow(4, 1, kLastRow - 1, platform::kScreenColumns, colour::kLightGrey);
}

// Removes at most one trailing '\n'; an empty line, or one without it, comes back unchanged.
std::string WithoutNewline(std::string_view line) {
  if (!line.empty() && line.back() == '\n') line.remove_suffix(1);
  return std::string(line);
}

void ShowSampleEntry(ViewerRun& run, const SampleArea& area) {
  // The first row below the header, whose lines fill rows 4 to headerLines + 3: a one-line header
  // puts the entry on row 5. Relies on headerLines as SimulateHeader leaves it.
  const int row = run.headerLines + 4;
  WriteAt(run, 1, row, area.fileName, colour::kYellow);
  // %8s right-aligns the size in 8 columns, so it ends at column 20, one column before the date.
  WriteAt(run, 13, row, common::Format("%8s", std::string(area.fileSize).c_str()), colour::kLightMagenta);
  WriteAt(run, 22, row, area.fileDate, colour::kLightGreen);
  for (std::size_t i = 0; i < area.description.size(); ++i) {
    // Each description line gets its own row, from the entry's row down, starting at column 32.
    WriteAt(run, 32, row + static_cast<int>(i), area.description[i], colour::kCyan);
  }
}

}  // namespace

// Turns a refusal into one to three message rows; only messages that do not name the file get
// fileLine below them, and kNone gives an empty list.
std::vector<std::string> RefusalMessage(const common::TemplateFile& file, const std::string& shownPath) {
  using common::TemplateRefusal;
  const char* shown = shownPath.c_str();
  // Under a message that does not name the file, a line that does.
  const std::string fileLine = common::Format("                 File \"%s\".", shown);
  switch (file.refusal) {
    case TemplateRefusal::kNone:
      break;
    case TemplateRefusal::kNotFound:
      return {common::Format("Header file \"%s\" was not found.", shown)};
    case TemplateRefusal::kUnreadable:
      return {common::Format("Header file \"%s\" could not be read.", shown)};
    case TemplateRefusal::kNoCp437Form:
      // Reads through file.character, so this refusal needs the reader to have set it.
      return {common::Format("Invalid header - %s in line %d, column %d %s.",
                             platform::UnicodeName(file.character->point).c_str(), file.line, file.column,
                             common::NoFormReason(*file.character).c_str()),
              fileLine};
    case TemplateRefusal::kTooManyLines:
      return {common::Format("Invalid header - File \"%s\" has more than 15 lines.", shown)};
    case TemplateRefusal::kEndMarkInColumn1:
      return {common::Format("Invalid header - ASCII character 255 found in column 1 of line %d.", file.line),
              fileLine};
    case TemplateRefusal::kBadColumn1:
      return {"Invalid header - Use only spaces or minus characters (' ' or '-') in column 1.",
              common::Format("                 Fix column 1 of line %d.", file.line), fileLine};
    case TemplateRefusal::kNoTitleVariable:
      return {"Invalid header - Variable \"@MAVIK@\" must be in header file.", fileLine};
  }
  return {};
}

// Reads the file anew on each call, so each view reflects the file as it is now. On a refusal the
// messages go to RefuseHeader and the run's template fields keep their earlier values; on success
// all three are replaced, headerLines becoming the line count.
bool CheckHeaderFile(ViewerRun& run) {
  const HeaderEntry& entry = SelectedEntry(run);
  common::TemplateFile file = common::ReadTemplateFile(entry.path);
  if (file.refusal != common::TemplateRefusal::kNone) {
    RefuseHeader(run, RefusalMessage(file, entry.shownPath));
    return false;
  }
  run.templateLines = std::move(file.lines);
  run.headerLines = static_cast<int>(run.templateLines.size());
  run.titleVariableLine = file.titleVariableLine;
  return true;
}

// Returns false without drawing when the check refuses the file.
bool ShowTemplate(ViewerRun& run) {
  if (!CheckHeaderFile(run)) return false;
  BlankViewRows(run);
  for (std::size_t i = 0; i < run.templateLines.size(); ++i) {
    std::string text = WithoutNewline(run.templateLines[i]);
    // Pads short lines and truncates long ones to kHeaderLineWidth, so each row shows exactly that
    // many columns in white.
    text.resize(common::kHeaderLineWidth, ' ');
    WriteAt(run, 1, static_cast<int>(i) + 4, text, colour::kWhite);
  }
  // 10h and 11h: triangles pointing right and left. The left ones cover the
  // first character of the line.
  for (const int row : {4, run.headerLines + 3}) {
    WriteAt(run, 1, row, "\x10", colour::kYellow);
    // Column 79 lies just right of the 78 text columns, so the right triangle covers no text; with
    // one line both rows are row 4 and the pair is drawn twice.
    WriteAt(run, 79, row, "\x11", colour::kYellow);
  }
  return true;
}

// Writes each template line evaluated with the sample context, stopping at the title line if the
// product title is not in its evaluated text; lines before it are already written when
// RefuseHeader is called. The sample entry follows unless the display name starts with TUTOR.
bool SimulateHeader(ViewerRun& run) {
  // Checked again: the file may have changed since the template view.
  if (!CheckHeaderFile(run)) return false;
  const platform::DosTime time = run.clock.time();
  const platform::DosDate date = run.clock.date();
  // Seconds since midnight: 14:05:30 gives 50400 + 300 + 30 = 50730. The pick changes only when
  // this second does.
  const long secondsOfDay = time.hour * 3600L + time.minute * 60L + time.second;
  const SampleArea& area = kSampleAreas[static_cast<std::size_t>(PickSampleArea(secondsOfDay))];
  const common::TemplateContext context = SampleContext(run, area, date, time);

  BlankViewRows(run);
  // Counted up again line by line, so it is both the 1-based number of the line being evaluated,
  // compared with titleVariableLine, and afterwards the row count ShowSampleEntry builds on.
  run.headerLines = 0;
  for (const std::string& line : run.templateLines) {
    ++run.headerLines;
    const std::string evaluated = common::EvaluateTemplateLine(line, context);
    // Only the line numbered titleVariableLine is checked, and it passes wherever in that line the
    // whole title appears.
    if (run.headerLines == run.titleVariableLine && evaluated.find(common::kProductTitle) == std::string::npos) {
      RefuseHeader(run, {"Error! - The evaluated @MAVIK@ variable cannot be displayed.",
                         "         It is either overwritten from another variable or cut off.",
                         common::Format("         Edit \"%s\" according to MAVIK.DOC",
                                        SelectedEntry(run).shownPath.c_str())});
      return false;
    }
    // Written unpadded: cells past the evaluated text are the ones BlankViewRows cleared.
    WriteAt(run, 1, run.headerLines + 3, evaluated, colour::kWhite);
  }
  // rfind at position 0 tests only the prefix, so a name with TUTOR further in still gets the
  // entry.
  if (SelectedEntry(run).displayName.rfind("TUTOR", 0) != 0) ShowSampleEntry(run, area);
  return true;
}

}  // namespace viewer
