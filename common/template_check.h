// Template checks beyond the refusal rules: where a variable's value, at its
// widest, can run over the template's own text or over another variable, or
// past the 78 columns a header line keeps.
// mavik uses a template with such warnings as before; the viewer and
// `mavikvu --check` show them.
#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace common {

/// The widest value each variable can have, in the order of kVariableNames.
int WidestValue(int variable);

/// One warning about a template line.
struct TemplateWarning {
  int line = 0;         ///< from 1
  int column = 0;       ///< column of the token's opening `@`, from 1
  std::string message;  ///< e.g. "@>BYTC@ can cover columns 39-55 and overwrite 'Bytes'"
};

/// The warnings of one template line (with or without its newline).
std::vector<TemplateWarning> CheckTemplateLine(std::string_view line, int lineNumber);

/// The warnings of every line of a template, line by line.
std::vector<TemplateWarning> CheckTemplateLines(const std::vector<std::string>& lines);

/// "line 5: @>BYTC@ can cover ...": a warning as the viewer shows it.
std::string WarningText(const TemplateWarning& warning);

}  // namespace common
