// The entry lines of the master file list.
#include "generator/master_entry.h"

#include <algorithm>
#include <charconv>
#include <tuple>

#include "common/date_time.h"
#include "common/format.h"

namespace generator {

namespace {

// The description starts where the list's 12-character name column and its
// blank end.
constexpr std::size_t kDescriptionStart = 13;
// Longest entry line, newline included, that is never wrapped.
constexpr std::size_t kLongestUnwrapped = 61;
// A piece may be this long when it ends in a space...
constexpr std::size_t kPieceWithSpace = 49;
// ...and is cut at this length when there is no space to cut after.
constexpr std::size_t kPieceWithoutSpace = 48;
// Continuation lines start under the description, after the 31-character
// prefix of size and date.
constexpr std::size_t kContinuationIndent = 31;

std::string_view WithoutNewline(std::string_view line) {
  if (!line.empty() && line.back() == '\n') line.remove_suffix(1);
  return line;
}

std::string_view DescriptionOf(std::string_view line) {
  return line.size() > kDescriptionStart ? line.substr(kDescriptionStart) : std::string_view();
}

// Calls `use` with each piece of the description: at most 49 characters cut
// after a space, or 48 where the first 49 hold none; the rest without its
// leading spaces goes on.
template <typename Use>
void ForEachPiece(std::string_view rest, Use&& use) {
  while (rest.size() > kPieceWithoutSpace) {
    std::size_t cut = kPieceWithoutSpace;
    for (std::size_t k = kPieceWithSpace; k >= 1; --k) {
      if (rest[k - 1] == ' ') {
        cut = k;
        break;
      }
    }
    use(rest.substr(0, cut));
    rest.remove_prefix(cut);
    while (!rest.empty() && rest.front() == ' ') rest.remove_prefix(1);
  }
  use(rest);
}

// The prefix is in `out`; then the first piece, and each further piece on its
// own line under the first.
void AppendWrapped(std::string& out, std::string_view entryLine) {
  bool first = true;
  ForEachPiece(DescriptionOf(WithoutNewline(entryLine)), [&](std::string_view piece) {
    if (!first) out.append(kContinuationIndent, ' ');
    first = false;
    out += piece;
    out += '\n';
  });
}

// `text` left-aligned in a field of `width`, as "%-*s" would print it.
void AppendLeft(std::string& out, std::string_view text, std::size_t width) {
  out += text;
  if (text.size() < width) out.append(width - text.size(), ' ');
}

// Two digits of a date field as "%02d" prints a value of 0 to 99.
char* PutTwoDigits(char* at, int value) {
  at[0] = static_cast<char>('0' + value / 10);
  at[1] = static_cast<char>('0' + value % 10);
  return at + 2;
}

// The found file's prefix: "%-12s%8llu %02d-%02d-%02d" and the new mark,
// built without printf in one buffer: this runs for every file of every area.
void AppendFoundPrefix(std::string& out, std::string_view name, const platform::FoundFile& found, bool isNew) {
  AppendLeft(out, name, 12);
  const int year = common::TwoDigitYear(found.date.year);
  const bool plainDate = found.date.month >= 0 && found.date.month <= 99 && found.date.day >= 0 &&
                         found.date.day <= 99 && year >= 0 && year <= 99;
  if (!plainDate) {  // a date no file system gives; printf's way
    out += common::Format("%8llu %02d-%02d-%02d", static_cast<unsigned long long>(found.sizeBytes),
                          found.date.month, found.date.day, year);
    out += isNew ? "* " : "  ";
    return;
  }
  char buffer[48];
  char digits[24];
  const auto result = std::to_chars(digits, digits + sizeof digits, found.sizeBytes);
  const std::size_t length = static_cast<std::size_t>(result.ptr - digits);
  char* at = buffer;
  if (length < 8) at = std::fill_n(at, 8 - length, ' ');
  at = std::copy(digits, result.ptr, at);
  *at++ = ' ';
  at = PutTwoDigits(at, found.date.month);
  *at++ = '-';
  at = PutTwoDigits(at, found.date.day);
  *at++ = '-';
  at = PutTwoDigits(at, year);
  *at++ = isNew ? '*' : ' ';
  *at++ = ' ';
  out.append(buffer, static_cast<std::size_t>(at - buffer));
}

}  // namespace

std::vector<std::string> WrapDescription(std::string_view description) {
  std::vector<std::string> pieces;
  ForEachPiece(description, [&pieces](std::string_view piece) { pieces.emplace_back(piece); });
  return pieces;
}

bool IsNewFile(const platform::DosDate& date, const std::optional<platform::DosDate>& cutoff) {
  if (!cutoff) return false;
  return std::tie(date.year, date.month, date.day) >=
         std::tie(cutoff->year, cutoff->month, cutoff->day);
}

bool AppendMasterEntry(std::string& out, std::string_view entryLine, std::string_view fileName,
                       const std::optional<platform::FoundFile>& found, const MasterEntrySettings& settings) {
  const std::size_t n = entryLine.size();
  const bool wrap = n > kLongestUnwrapped && settings.wrapDescriptions;
  const bool isNew = found && IsNewFile(found->date, settings.newFileCutoff);
  if (found) {
    AppendFoundPrefix(out, fileName, *found, isNew);
  } else {
    AppendLeft(out, fileName, 13);
    // A bare name gets the missing text without padding after it.
    AppendLeft(out, settings.missingFilesString, n > kDescriptionStart || wrap ? 18 : 0);
  }
  if (wrap) {
    AppendWrapped(out, entryLine);
  } else if (n > kDescriptionStart) {
    out += DescriptionOf(entryLine);
  } else {
    out += '\n';
  }
  return isNew;
}

MasterEntry FormatMasterEntry(std::string_view entryLine, std::string_view fileName,
                              const std::optional<platform::FoundFile>& found,
                              const MasterEntrySettings& settings) {
  MasterEntry entry;
  entry.isNew = AppendMasterEntry(entry.text, entryLine, fileName, found, settings);
  return entry;
}

}  // namespace generator
