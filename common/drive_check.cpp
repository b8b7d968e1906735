/*
 * Prints the drive map's problem lines, if there are any, and ends the run with exit code 2.
 */
#include "common/drive_check.h"

#include <cstdio>
#include <string>
#include <vector>

#include "common/messages.h"
#include "platform/dos_path.h"
#include "platform/process.h"

namespace common {

void RefuseMalformedDriveMap(std::string_view program, StartupVoice voice) {
  const std::vector<std::string>& problem = platform::DriveMapProblem();
  if (problem.empty()) return;
  const bool runMessages = voice == StartupVoice::kRunMessages;
  // Run messages start with the error prefix and continue under its 13 characters; otherwise the
  // continuation is blanks as wide as 'program: ', so the text lines up.
  const std::string first = runMessages ? std::string(kErrorPrefix) : std::string(program) + ": ";
  const std::string continuation = runMessages ? std::string(kContinuation) : std::string(first.size(), ' ');
  std::string text;
  for (std::size_t i = 0; i < problem.size(); ++i) text += (i == 0 ? first : continuation) + problem[i] + "\n";
  std::FILE* stream = runMessages ? stdout : stderr;
  std::fwrite(text.data(), 1, text.size(), stream);
  std::fflush(stream);
  platform::EndRun(2);
}

}  // namespace common
