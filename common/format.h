// printf-style formatting into a std::string. The format is always a literal
// of the program's own; text from a file is only ever an argument.
#pragma once

#include <string>

namespace common {

/// Formats like snprintf into a string of any length.
std::string Format(const char* format, ...) __attribute__((format(printf, 1, 2)));

}  // namespace common
