// Values from FILES.RA, MAVIK.CFG and templates end up inside the lines of
// DOS text files (headers, master file list, bulletins). There each must stay
// one line: a byte that ends or breaks a DOS text line would cut the file
// short (Ctrl-Z), add a line (LF, CR) or end a C string (NUL) for the next
// program that reads it.
#pragma once

#include <string>

namespace common {

/// True for the bytes that end or break a line of DOS text: LF, CR, Ctrl-Z, NUL.
constexpr bool BreaksTextLine(char c) { return c == '\n' || c == '\r' || c == '\x1A' || c == '\0'; }

/// Replaces every byte that breaks a text line by a blank; every other CP437
/// byte stays, so the PC glyphs a sysop uses are kept.
inline void MakeOneTextLine(std::string& value) {
  for (char& c : value) {
    if (BreaksTextLine(c)) c = ' ';
  }
}

/// The value as one line of text (see MakeOneTextLine).
inline std::string AsOneTextLine(std::string value) {
  MakeOneTextLine(value);
  return value;
}

}  // namespace common
