// Why a file the setup program needs cannot be read, in the host's words.
#include "setup/read_problem.h"

#include "platform/dos_path.h"
#include "platform/dos_text.h"

namespace setup {

std::string ReadProblem(std::string_view dosPath) {
  const auto host = platform::ResolvePath(dosPath);
  if (!host) return "the drive is not mapped (see MAVIK_DRIVES)";
  platform::DosTextReader reader;
  if (!reader.Open(*host)) return reader.errorText();
  std::string piece;
  while (reader.ReadLine(piece)) {
  }
  return reader.failed() ? reader.errorText() : "it cannot be read";
}

}  // namespace setup
