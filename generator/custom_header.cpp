// The generator's custom header (MAVIK.HDR): the check at start-up and the
// header lines of each area.
#include "generator/custom_header.h"

#include "common/format.h"
#include "common/messages.h"
#include "common/template.h"
#include "common/template_file.h"
#include "generator/run_log.h"

namespace generator {

namespace {

// 0xFF ends a header block; no file entry can start with it.
constexpr char kEndMark = '\xFF';

}  // namespace

// Reads the template once and turns each refusal into its message lines for Fail, which by this
// function's contract reports the error and ends the run. Only kNone leaves the switch normally,
// so the title line and the line count are never taken from a refused template.
void LoadCustomHeader(GeneratorRun& run) {
  const std::string& path = run.config.customHeaderPath;
  const common::TemplateFile file = common::ReadTemplateFile(path);
  switch (file.refusal) {
    case common::TemplateRefusal::kNone:
      break;
    case common::TemplateRefusal::kNotFound:
      // Only the not-found message carries a second line, produced by common::LookupLine from the
      // same path.
      Fail(run, {common::Format("ERROR!!   -> Header file \"%s\" was not found.", path.c_str()), common::LookupLine(path)});
    case common::TemplateRefusal::kUnreadable:
      Fail(run, {common::Format("ERROR!!   -> Header file \"%s\" could not be read.", path.c_str())});
    case common::TemplateRefusal::kNoCp437Form:
      // This case reads file.character, file.line and file.column to name the character without a
      // CP437 form and where it stands.
      Fail(run, {common::Format("ERROR!!   -> %s in line %d, column %d of header file \"%s\"",
                                platform::UnicodeName(file.character->point).c_str(), file.line, file.column,
                                path.c_str()),
                 std::string(common::kContinuation) + common::NoFormReason(*file.character) + "."});
    case common::TemplateRefusal::kTooManyLines:
      Fail(run, {"ERROR!!   -> Custom header cannot be more than 15 lines."});
    // An end-mark byte in column 1 gets the same two lines as any other bad first character;
    // file.line tells which line to fix.
    case common::TemplateRefusal::kEndMarkInColumn1:
    case common::TemplateRefusal::kBadColumn1:
      Fail(run, {"ERROR!!   -> Custom headers use only spaces or minus characters in column 1.",
                 common::Format("             Fix column 1 of line %d.", file.line)});
    case common::TemplateRefusal::kNoTitleVariable:
      Fail(run, {"ERROR!!   -> Variable \"@MAVIK@\" must be in header file."});
  }
  // These replace the default of 9 lines that Run sets before the check. BuildCustomHeader later
  // requires exactly headerLineCount lines and the title on titleVariableLine.
  run.titleVariableLine = file.titleVariableLine;
  run.config.headerLineCount = static_cast<int>(file.lines.size());
}

// Reads the template afresh for every area instead of keeping LoadCustomHeader's copy, fills a
// context of text values from the current area and the configuration, and evaluates each line
// against it. For a 3-line template the result is three strings, the third with 0xFF appended.
std::vector<std::string> BuildCustomHeader(GeneratorRun& run) {
  const std::string& path = run.config.customHeaderPath;
  const common::TemplateFile file = common::ReadTemplateFile(path);
  const std::vector<std::string>& lines = file.lines;
  // The header must fill exactly the room reserved for it; a template that
  // changed since the start cannot promise that, so the area is put back.
  if (file.refusal != common::TemplateRefusal::kNone || static_cast<int>(lines.size()) != run.config.headerLineCount) {
    Fail(run, {common::Format("ERROR!!   -> Header file \"%s\" could not be read again or has changed.",
                              path.c_str()),
               "             Bulletins and Masterfile list will not be complete."});
  }

  common::TemplateContext context;
  context.faName = run.area.areaName;
  context.fa = common::Format("%d", run.area.areaNumber);
  context.mavik = common::kProductTitle;
  context.cnt = common::Format("%d", run.areaFiles);
  context.byt = common::Format("%lld", static_cast<long long>(run.areaBytes));
  // bytc is derived from the byt text just formatted, so both show the same byte count.
  context.bytc = common::WithThousandsCommas(context.byt);
  context.bbs = run.config.bbsName;
  context.dtl = run.dateTime.longDateText;
  context.dt = run.dateTime.shortDateText;
  context.tmm = run.dateTime.timeText24;
  context.tm = run.dateTime.timeText12;
  context.lv = common::Format("%lu", static_cast<unsigned long>(run.area.accessLevel));
  context.sysop = run.config.sysopName;

  std::vector<std::string> header;
  for (std::size_t i = 0; i < lines.size(); ++i) {
    const int number = static_cast<int>(i) + 1;
    std::string line = common::EvaluateTemplateLine(lines[i], context);
    // Only the line recorded by LoadCustomHeader is checked; evaluation can push the title off it,
    // as the message says.
    if (number == run.titleVariableLine && line.find(common::kProductTitle) == std::string::npos) {
      Fail(run, {"ERROR!!   -> The evaluated @MAVIK@ variable cannot be displayed.",
                 "             It is either overwritten from another variable or cut off.",
                 common::Format("             Edit \"%s\" according to MAVIK.DOC", path.c_str()),
                 "             Bulletins and Masterfile list will not be complete."});
    }
    // After the size check above, headerLineCount equals lines.size(), so only the last line gets
    // the end mark.
    if (number == run.config.headerLineCount) line += kEndMark;
    header.push_back(std::move(line));
  }
  return header;
}

}  // namespace generator
