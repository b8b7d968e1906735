// One reading of a template for both programs, so a template mavikvu shows
// is the template mavik uses, UTF-8 or not.
#include "common/template_file.h"

#include "common/template.h"
#include "platform/dos_files.h"
#include "platform/dos_text.h"

namespace common {

namespace {

// A template never needs more: anything longer has more than 15 lines of 255
// characters even when every character took four bytes.
constexpr std::size_t kMaxTemplateBytes = 64 * 1024;

// 0xFF ends a header block in a file list; a template line must not start with it.
constexpr char kEndMark = '\xFF';

}  // namespace

std::vector<std::string> TextLinePieces(std::string_view text, std::size_t maxPieces) {
  std::vector<std::string> pieces;
  while (!text.empty() && pieces.size() < maxPieces) {
    std::size_t length = std::min(text.size(), platform::kMaxLinePiece);
    const std::size_t newline = text.substr(0, length).find('\n');
    if (newline != std::string_view::npos) length = newline + 1;
    pieces.emplace_back(text.substr(0, length));
    text.remove_prefix(length);
  }
  return pieces;
}

TemplateFile ReadTemplateFile(const std::string& path) {
  TemplateFile file;
  const auto host = platform::ResolvePath(path);
  if (!host || !platform::FileExists(path)) {
    file.refusal = TemplateRefusal::kNotFound;
    return file;
  }
  platform::DosTextReader reader;
  if (!reader.Open(*host)) {
    file.refusal = TemplateRefusal::kUnreadable;
    return file;
  }
  std::string text;
  std::string piece;
  while (text.size() < kMaxTemplateBytes && reader.ReadLine(piece)) text += piece;
  if (reader.failed()) {
    file.refusal = TemplateRefusal::kUnreadable;
    return file;
  }

  platform::Utf8ToCp437 utf8;
  std::string cp437;
  utf8.Feed(text, &cp437);
  switch (utf8.verdict()) {
    case platform::Utf8ToCp437::Verdict::kUtf8:
      text = std::move(cp437);
      file.utf8 = true;
      break;
    case platform::Utf8ToCp437::Verdict::kNoCp437Form:
      file.refusal = TemplateRefusal::kNoCp437Form;
      file.character = utf8.firstWithoutForm();
      file.line = file.character->line;
      file.column = file.character->column;
      file.utf8 = true;
      return file;
    case platform::Utf8ToCp437::Verdict::kCp437:
      break;
  }

  // One line past the limit is enough to know the template is too long.
  file.lines = TextLinePieces(text, static_cast<std::size_t>(kMaxTemplateLines) + 1);
  for (std::size_t i = 0; i < file.lines.size(); ++i) {
    const int number = static_cast<int>(i) + 1;
    const char first = file.lines[i].front();
    TemplateRefusal refusal = TemplateRefusal::kNone;
    if (number > kMaxTemplateLines) {
      refusal = TemplateRefusal::kTooManyLines;
    } else if (first == kEndMark) {
      refusal = TemplateRefusal::kEndMarkInColumn1;
    } else if (first != ' ' && first != '-' && first != '\n') {
      refusal = TemplateRefusal::kBadColumn1;
    }
    if (refusal != TemplateRefusal::kNone) {
      file.refusal = refusal;
      file.line = number;
      file.column = 1;
      return file;
    }
    if (HasTitleVariable(file.lines[i])) file.titleVariableLine = number;
  }
  if (file.titleVariableLine == 0) file.refusal = TemplateRefusal::kNoTitleVariable;
  return file;
}

std::string NoFormReason(const platform::Utf8ToCp437::Place& character) {
  return character.controlCode ? "is a code page 437 control code"
                               : "has no code page 437 form";
}

}  // namespace common
