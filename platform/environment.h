// The environment strings.
#pragma once

#include <optional>
#include <string>

namespace platform {

/// The value of an environment variable, nullopt when it is not set.
std::optional<std::string> GetEnvironment(const char* name);

/// The process's environment strings ("NAME=value"), a list ended by null.
const char* const* EnvironmentStrings();

}  // namespace platform
