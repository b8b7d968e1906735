// The process environment as the DOS environment block: variables by name,
// or every string in order.
#include "platform/environment.h"

#include <cstdlib>

extern char** environ;

namespace platform {

std::optional<std::string> GetEnvironment(const char* name) {
  const char* value = std::getenv(name);
  if (value == nullptr) return std::nullopt;
  return std::string(value);
}

const char* const* EnvironmentStrings() { return environ; }

}  // namespace platform
