// The generator's custom header (MAVIK.HDR): the check at start-up and the
// header lines of each area.
#include "generator/custom_header.h"

#include "common/format.h"
#include "common/messages.h"
#include "common/template.h"
#include "generator/run_log.h"
#include "platform/dos_files.h"
#include "platform/dos_text.h"

namespace generator {

namespace {

// 0xFF ends a header block; no file entry can start with it.
constexpr char kEndMark = '\xFF';

bool ReadTemplate(const std::string& path, std::vector<std::string>& lines, int maxLines) {
  const auto host = platform::ResolvePath(path);
  platform::DosTextReader reader;
  if (!host || !reader.Open(*host)) return false;
  std::string line;
  while (static_cast<int>(lines.size()) <= maxLines && reader.ReadLine(line)) lines.push_back(line);
  return !reader.failed();
}

}  // namespace

void LoadCustomHeader(GeneratorRun& run) {
  const std::string& path = run.config.customHeaderPath;
  if (!platform::FileExists(path)) {
    Fail(run, {common::Format("ERROR!!   -> Header file \"%s\" was not found.", path.c_str()), common::LookupLine(path)});
  }
  std::vector<std::string> lines;
  // One line past the limit is enough to know the template is too long.
  if (!ReadTemplate(path, lines, common::kMaxTemplateLines)) {
    Fail(run, {common::Format("ERROR!!   -> Header file \"%s\" could not be read.", path.c_str())});
  }
  run.titleVariableLine = 0;
  for (std::size_t i = 0; i < lines.size(); ++i) {
    const int number = static_cast<int>(i) + 1;
    if (number > common::kMaxTemplateLines) {
      Fail(run, {"ERROR!!   -> Custom header cannot be more than 15 lines."});
    }
    const char first = lines[i].front();
    if (first != ' ' && first != '-' && first != '\n') {
      Fail(run, {"ERROR!!   -> Custom headers use only spaces or minus characters in column 1.",
                 common::Format("             Fix column 1 of line %d.", number)});
    }
    if (common::HasTitleVariable(lines[i])) run.titleVariableLine = number;
  }
  run.config.headerLineCount = static_cast<int>(lines.size());
  if (run.titleVariableLine == 0) {
    Fail(run, {"ERROR!!   -> Variable \"@MAVIK@\" must be in header file."});
  }
}

std::vector<std::string> BuildCustomHeader(GeneratorRun& run) {
  const std::string& path = run.config.customHeaderPath;
  std::vector<std::string> lines;
  // The header must fill exactly the room reserved for it; a template that
  // changed since the start cannot promise that, so the area is put back.
  if (!ReadTemplate(path, lines, common::kMaxTemplateLines) ||
      static_cast<int>(lines.size()) != run.config.headerLineCount) {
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
    if (number == run.titleVariableLine && line.find(common::kProductTitle) == std::string::npos) {
      Fail(run, {"ERROR!!   -> The evaluated @MAVIK@ variable cannot be displayed.",
                 "             It is either overwritten from another variable or cut off.",
                 common::Format("             Edit \"%s\" according to MAVIK.DOC", path.c_str()),
                 "             Bulletins and Masterfile list will not be complete."});
    }
    if (number == run.config.headerLineCount) line += kEndMark;
    header.push_back(std::move(line));
  }
  return header;
}

}  // namespace generator
