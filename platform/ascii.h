// ASCII case as DOS has it: only A-Z and a-z change case; every other byte,
// code page 437's own letters included, stays as it is, whatever the
// host's locale.
#pragma once

#include <string>
#include <string_view>

namespace platform {

constexpr char AsciiUpper(char ch) { return ch >= 'a' && ch <= 'z' ? static_cast<char>(ch - 'a' + 'A') : ch; }

constexpr char AsciiLower(char ch) { return ch >= 'A' && ch <= 'Z' ? static_cast<char>(ch - 'A' + 'a') : ch; }

/// `text` with its ASCII letters in upper case.
inline std::string UpperCase(std::string_view text) {
  std::string upper(text);
  for (char& ch : upper) ch = AsciiUpper(ch);
  return upper;
}

/// `text` with its ASCII letters in lower case.
inline std::string LowerCase(std::string_view text) {
  std::string lower(text);
  for (char& ch : lower) ch = AsciiLower(ch);
  return lower;
}

}  // namespace platform
