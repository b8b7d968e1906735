// The refusals of a template in the words of the viewer's messages, and the
// warnings of the template checks, each on its line of the file.
#include "viewer/check_command.h"

#include <algorithm>

#include "common/format.h"
#include "common/template_check.h"
#include "common/template_file.h"
#include "platform/cp437.h"

namespace viewer {

namespace {

constexpr int kWarnings = 1;
constexpr int kRefused = 2;

std::string RefusalText(const common::TemplateFile& file) {
  using common::TemplateRefusal;
  switch (file.refusal) {
    case TemplateRefusal::kNone:
      break;
    case TemplateRefusal::kNotFound:
      return "Header file was not found.";
    case TemplateRefusal::kUnreadable:
      return "Header file could not be read.";
    case TemplateRefusal::kNoCp437Form:
      return platform::UnicodeName(file.character->point) + " " + common::NoFormReason(*file.character) + ".";
    case TemplateRefusal::kTooManyLines:
      return "Header has more than 15 lines.";
    case TemplateRefusal::kEndMarkInColumn1:
      return "ASCII character 255 found in column 1.";
    case TemplateRefusal::kBadColumn1:
      return "Use only spaces or minus characters (' ' or '-') in column 1.";
    case TemplateRefusal::kNoTitleVariable:
      return "Variable \"@MAVIK@\" must be in header file.";
  }
  return {};
}

// The path and the text as the terminal shows them: code page 437 from a
// template becomes its glyphs, never raw bytes.
std::string Located(const std::string& path, int line, int column, const char* kind, const std::string& text) {
  return common::Format("%s:%d:%d: %s: %s", path.c_str(), std::max(line, 1), std::max(column, 1), kind,
                        platform::Cp437ToUtf8(text).c_str());
}

}  // namespace

CheckReport CheckTemplateFiles(const std::vector<std::string>& paths) {
  CheckReport report;
  for (const std::string& path : paths) {
    const common::TemplateFile file = common::ReadTemplateFile(path);
    if (file.refusal != common::TemplateRefusal::kNone) {
      report.lines.push_back(Located(path, file.line, file.column, "error", RefusalText(file)));
      report.exitCode = kRefused;
      continue;
    }
    for (const common::TemplateWarning& warning : common::CheckTemplateLines(file.lines)) {
      report.lines.push_back(Located(path, warning.line, warning.column, "warning", warning.message));
      report.exitCode = std::max(report.exitCode, kWarnings);
    }
  }
  return report;
}

}  // namespace viewer
