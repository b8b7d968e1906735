// The environment strings.
#pragma once

#include <optional>
#include <string>

namespace platform {

/// The value of an environment variable, nullopt when it is not set.
std::optional<std::string> GetEnvironment(const char* name);

}  // namespace platform
