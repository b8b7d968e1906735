// printf-style formatting into a std::string, for the programs' own formats.
#include "common/format.h"

#include <cstdarg>
#include <cstdio>

namespace common {

std::string Format(const char* format, ...) {
  va_list args;
  va_start(args, format);
  va_list measure;
  va_copy(measure, args);
  const int length = std::vsnprintf(nullptr, 0, format, measure);
  va_end(measure);
  std::string text;
  if (length > 0) {
    // vsnprintf writes its terminating NUL into the string's own spare byte.
    text.resize(static_cast<std::size_t>(length));
    std::vsnprintf(text.data(), text.size() + 1, format, args);
  }
  va_end(args);
  return text;
}

}  // namespace common
