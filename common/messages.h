// The message style shared by the generator and the remover.
#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace common {

/// First line of an error; 13 characters, like the others below.
inline constexpr const char* kErrorPrefix = "ERROR!!   -> ";
/// First line of a warning.
inline constexpr const char* kWarningPrefix = "WARNING!! -> ";
/// Continuation lines line up under the text of the first.
inline constexpr const char* kContinuation = "             ";

/// The program version, shown in banners and required in MAVIK.CFG.
inline constexpr const char* kVersion = "2.1";
/// "Mavikline v2.1": the product title in headers and bulletins.
inline constexpr const char* kProductTitle = "Mavikline v2.1";

/// The continuation line of a message about a path that was not found: the
/// path as written and where it was looked for on this machine.
std::string LookupLine(std::string_view dosPath);

enum class Severity { kWarning, kError };

/// One message line; `screenText` differs from `logText` only where a
/// message has two wordings, and is empty otherwise.
struct ProblemLine {
  std::string logText;
  std::string screenText;

  // Implicit, so a message is written as a list of its lines.
  ProblemLine(std::string text) : logText(std::move(text)) {}  // NOLINT
  ProblemLine(const char* text) : logText(text) {}              // NOLINT
  ProblemLine(std::string log, std::string screen) : logText(std::move(log)), screenText(std::move(screen)) {}
  const std::string& ForScreen() const { return screenText.empty() ? logText : screenText; }
};

/// Where a shared routine reports its problems: the generator logs and shows
/// them, the remover shows them only. An error ends the run.
class ProblemReporter {
 public:
  virtual ~ProblemReporter() = default;
  virtual void Warning(const std::vector<ProblemLine>& lines) = 0;
  [[noreturn]] virtual void Error(const std::vector<ProblemLine>& lines) = 0;
};

}  // namespace common
