// Reading a custom header template as mavik and mavikvu both take it: code
// page 437, or UTF-8 turned into code page 437, then the rules every
// template must keep. Each program words the refusals its own way.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "platform/utf8_text.h"

namespace common {

/// Why a template cannot be used.
enum class TemplateRefusal {
  kNone,
  kNotFound,
  kUnreadable,
  kNoCp437Form,       ///< UTF-8 with a character code page 437 lacks
  kTooManyLines,      ///< more than kMaxTemplateLines
  kEndMarkInColumn1,  ///< the byte 0xFF starts a line
  kBadColumn1,        ///< a line starts with something else than a blank or `-`
  kNoTitleVariable,   ///< no line holds @MAVIK@
};

/// A template as read.
struct TemplateFile {
  TemplateRefusal refusal = TemplateRefusal::kNone;
  /// Code page 437 lines, each with its newline if it had one, in pieces of
  /// at most 255 characters as DOS text is read; up to one past the limit.
  std::vector<std::string> lines;
  int titleVariableLine = 0;  ///< the last line holding @MAVIK@, from 1
  int line = 0;               ///< where the refusal is, from 1; 0 when it names no line
  int column = 0;             ///< from 1; 0 when it names no column
  /// kNoCp437Form: the character.
  std::optional<platform::Utf8ToCp437::Place> character;
  bool utf8 = false;  ///< the file was UTF-8
};

/// Reads and checks the template at a DOS or host path.
TemplateFile ReadTemplateFile(const std::string& path);

/// "has no code page 437 form", or, for a character whose byte would end or
/// break a text line, "is a code page 437 control code".
std::string NoFormReason(const platform::Utf8ToCp437::Place& character);

/// Splits code page 437 text into the lines of a DOS text reader: each up to
/// and including its newline, at most 255 characters.
std::vector<std::string> TextLinePieces(std::string_view text, std::size_t maxPieces);

}  // namespace common
