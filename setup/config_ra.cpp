// What a new configuration takes from RemoteAccess's CONFIG.RA, and the
// question asked when its version is not one we know.
#include "setup/config_ra.h"

#include "common/area_walk.h"
#include "common/format.h"
#include "common/screen_ops.h"
#include "platform/dos_files.h"
#include "platform/dos_path.h"
#include "platform/dos_text.h"
#include "setup/read_problem.h"

namespace setup {

namespace {

namespace colour = common::colour;

// Offsets into CONFIG.RA. The minor version byte comes before the major one. Each string is a
// length byte followed by its characters.
constexpr std::size_t kMinorOffset = 0;
constexpr std::size_t kMajorOffset = 1;
constexpr std::size_t kBbsNameOffset = 1258;
constexpr std::size_t kSysopNameOffset = 1374;
constexpr std::size_t kAltFileListOffset = 2630;
// A setting holds 81 characters with its terminator.
constexpr std::size_t kMaxValueChars = 80;

// Reads the length byte at offset and caps it at kMaxValueChars. substr then stops at the end of
// bytes, so a file that ends inside the string gives a shorter string. For example, with "BBS" at
// 1258 and a file of 1261 bytes, only 1259 and 1260 exist, so the result is "BB". An offset at or
// past the end gives an empty string.
std::string LengthPrefixed(std::string_view bytes, std::size_t offset) {
  if (offset >= bytes.size()) return {};
  std::size_t length = static_cast<unsigned char>(bytes[offset]);
  // A length byte of 255 is read as 80, so the text never runs past what a setting holds.
  if (length > kMaxValueChars) length = kMaxValueChars;
  return std::string(bytes.substr(offset + 1, length));
}

// A byte past the end reads as 0, so empty input still gives the version "0.0".
unsigned ByteAt(std::string_view bytes, std::size_t offset) {
  return offset < bytes.size() ? static_cast<unsigned char>(bytes[offset]) : 0u;
}

// A label ending in its opening quotation mark, in column 30, then the value
// from column 31 and the closing mark.
void ShowValue(platform::TextScreen& screen, int labelColumn, std::string_view label, std::string_view value) {
  // The row comes from the cursor. The label's columns are chosen by the caller so that its quote
  // lands in column 30: "Sysop Name: " plus the quote is 13 characters, so 18 + 13 - 1 = 30. The
  // closing quote goes right after the value, so for "Sam Sysop" (9 characters) it is at 31 + 9 =
  // 40.
  const int row = common::CursorRow(screen);
  common::PutText(screen, labelColumn, row, std::string(label) + "\"", colour::kGreen);
  common::PutText(screen, 31, row, value, colour::kLightGreen);
  common::PutText(screen, 31 + static_cast<int>(value.size()), row, "\"", colour::kGreen);
  common::LineBreak(screen);
}

// Writes at the cursor, then moves to the next row so the next call starts on a fresh line.
void ShowLine(platform::TextScreen& screen, std::string_view text, std::uint8_t attr) {
  common::PutTextLine(screen, text, attr);
  common::LineBreak(screen);
}

}  // namespace

ConfigRaValues ParseConfigRa(std::string_view bytes) {
  ConfigRaValues values;
  // %x prints each byte in lower-case hex without padding. For example, 0x01 and 0x11 give "1.11",
  // and 0x00 and 0xFF give "0.ff".
  values.versionText = common::Format("%x.%x", ByteAt(bytes, kMajorOffset), ByteAt(bytes, kMinorOffset));
  values.bbsName = LengthPrefixed(bytes, kBbsNameOffset);
  values.sysopName = LengthPrefixed(bytes, kSysopNameOffset);
  values.altFileListPath = LengthPrefixed(bytes, kAltFileListOffset);
  return values;
}

std::string ConfigRaPath(std::string_view raDirectory) { return platform::JoinDosPath(raDirectory, "config.ra"); }

std::string TidyAltFileListPath(std::string path, std::string_view raDirectory) {
  // Only one trailing backslash is removed, so "\" becomes "" and "D:\" becomes "D:".
  if (!path.empty() && path.back() == '\\') path.pop_back();
  // A path of two or more characters whose second character is not a colon gets the first two
  // characters of raDirectory in front. So "\CDLISTS" with "C:\RA" becomes "C:\CDLISTS", and
  // "LISTS" becomes "C:LISTS". A one-character path such as "X" is kept as it is.
  if (path.size() > 1 && path[1] != ':') path = std::string(raDirectory.substr(0, 2)) + path;
  return path;
}

// Only an exact match counts, so "1.1" and "1.2" are not recognised.
bool IsRecognisedVersion(std::string_view versionText) { return versionText == "1.10" || versionText == "1.11"; }

ConfigRaResult RunConfigRaStep(std::string_view raDirectory, platform::TextScreen& screen, const KeyReader& readKey) {
  ConfigRaResult result;
  const std::string path = ConfigRaPath(raDirectory);
  // result still holds kNotTaken and empty values, and nothing has been printed or read from the
  // keyboard.
  if (!platform::FileExists(path)) return result;
  const auto host = platform::ResolvePath(path);
  // A path that cannot be resolved and a file that cannot be read both lead to kUnreadable.
  const auto bytes = host ? platform::ReadBinaryFile(*host) : std::nullopt;
  if (!bytes) {
    result.outcome = ConfigRaOutcome::kUnreadable;
    result.error = ReadProblem(path);
    return result;
  }
  const ConfigRaValues values = ParseConfigRa(*bytes);
  result.sysopName = values.sysopName;
  result.bbsName = values.bbsName;
  // The path is tidied before it is shown, so the operator judges the value the result will hold.
  // The three values are filled whatever the outcome.
  result.altFileListPath = TidyAltFileListPath(values.altFileListPath, raDirectory);
  // A known version returns without writing to the screen or calling readKey.
  if (IsRecognisedVersion(values.versionText)) {
    result.outcome = ConfigRaOutcome::kTaken;
    return result;
  }

  common::LineBreak(screen);
  ShowLine(screen, "This program reads RA configuration file information to automatically", colour::kLightCyan);
  ShowLine(screen, "configure Mavikline as much as possible.", colour::kLightCyan);
  common::LineBreak(screen);
  ShowLine(screen, "The version of RA you are running isn't recognized by this program for", colour::kWhite);
  ShowLine(screen, "automatic configuration.  This is what is read:", colour::kWhite);
  common::LineBreak(screen);
  // Each label column puts the label's opening quote in column 30, so all three values start in
  // column 31.
  ShowValue(screen, 18, "Sysop Name: ", result.sysopName);
  ShowValue(screen, 20, "BBS Name: ", result.bbsName);
  ShowValue(screen, 3, "Alternate Files List Path: ", result.altFileListPath);
  common::LineBreak(screen);
  common::PutTextLine(screen, "Is this correct? (Y/N):  ", colour::kYellow);
  // Moves the cursor one column right, past the prompt.
  common::SetCursor(screen, common::CursorColumn(screen) + 1, common::CursorRow(screen));
  const std::uint16_t answer = readKey();
  // Only the low byte of the key is compared.
  const char ch = static_cast<char>(answer & 0xFF);
  common::LineBreak(screen);
  // Any key other than 'Y' or 'y' gives kNotTaken, including the 0 returned at the end of input.
  result.outcome = ch == 'Y' || ch == 'y' ? ConfigRaOutcome::kTaken : ConfigRaOutcome::kNotTaken;
  return result;
}

}  // namespace setup
