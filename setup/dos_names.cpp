/*
 * Small path helpers for the setup program: a bare-drive test, ASCII upper-casing, the case rule
 * for typed paths, and a reason string for a DOS file that cannot be read, found by mapping it to
 * a host path and reading it through.
 */
#include "setup/dos_names.h"

#include "platform/dos_path.h"
#include "platform/dos_text.h"

namespace setup {

bool IsBareDrive(std::string_view path) { return path.size() == 2 && path[1] == ':'; }

std::string UpperCase(std::string_view text) {
  std::string upper(text);
  for (char& ch : upper) {
    if (ch >= 'a' && ch <= 'z') ch = static_cast<char>(ch - 'a' + 'A');
  }
  return upper;
}

std::string AsTypedPath(std::string_view path) {
  return !path.empty() && path.front() == '/' ? std::string(path) : UpperCase(path);
}

std::string ReadProblem(std::string_view dosPath) {
  const auto host = platform::ResolvePath(dosPath);
  if (!host) return "the drive is not mapped (see MAVIK_DRIVES)";
  platform::DosTextReader reader;
  if (!reader.Open(*host)) return reader.errorText();
  std::string piece;
  // Reads to the end only to learn whether some read fails; the lines themselves are dropped.
  while (reader.ReadLine(piece)) {
  }
  return reader.failed() ? reader.errorText() : "it cannot be read";
}

}  // namespace setup
