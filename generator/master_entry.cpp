#include "generator/master_entry.h"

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

// The prefix, the first piece, then each further piece on its own line under
// the first.
std::string WrappedEntry(const std::string& prefix, std::string_view entryLine) {
  const std::vector<std::string> pieces = WrapDescription(DescriptionOf(WithoutNewline(entryLine)));
  std::string text = prefix + pieces.front() + "\n";
  for (std::size_t i = 1; i < pieces.size(); ++i) {
    text += std::string(kContinuationIndent, ' ') + pieces[i] + "\n";
  }
  return text;
}

}  // namespace

std::vector<std::string> WrapDescription(std::string_view description) {
  std::vector<std::string> pieces;
  std::string_view rest = description;
  while (rest.size() > kPieceWithoutSpace) {
    std::size_t cut = kPieceWithoutSpace;
    for (std::size_t k = kPieceWithSpace; k >= 1; --k) {
      if (rest[k - 1] == ' ') {
        cut = k;
        break;
      }
    }
    pieces.emplace_back(rest.substr(0, cut));
    rest.remove_prefix(cut);
    while (!rest.empty() && rest.front() == ' ') rest.remove_prefix(1);
  }
  pieces.emplace_back(rest);
  return pieces;
}

bool IsNewFile(const platform::DosDate& date, const std::optional<platform::DosDate>& cutoff) {
  if (!cutoff) return false;
  return std::tie(date.year, date.month, date.day) >=
         std::tie(cutoff->year, cutoff->month, cutoff->day);
}

MasterEntry FormatMasterEntry(std::string_view entryLine, std::string_view fileName,
                              const std::optional<platform::FoundFile>& found,
                              const MasterEntrySettings& settings) {
  const std::string name(fileName);
  const std::size_t n = entryLine.size();
  const bool wrap = n > kLongestUnwrapped && settings.wrapDescriptions;
  MasterEntry entry;

  if (found) {
    entry.isNew = IsNewFile(found->date, settings.newFileCutoff);
    const std::string prefix =
        common::Format("%-12s%8llu %02d-%02d-%02d", name.c_str(),
                       static_cast<unsigned long long>(found->sizeBytes), found->date.month,
                       found->date.day, common::TwoDigitYear(found->date.year)) +
        (entry.isNew ? "* " : "  ");
    if (wrap) {
      entry.text = WrappedEntry(prefix, entryLine);
    } else if (n > kDescriptionStart) {
      entry.text = prefix + std::string(DescriptionOf(entryLine));
    } else {
      entry.text = prefix + "\n";
    }
    return entry;
  }

  const std::string& missing = settings.missingFilesString;
  if (wrap) {
    entry.text =
        WrappedEntry(common::Format("%-13s%-18s", name.c_str(), missing.c_str()), entryLine);
  } else if (n > kDescriptionStart) {
    entry.text = common::Format("%-13s%-18s", name.c_str(), missing.c_str()) +
                 std::string(DescriptionOf(entryLine));
  } else {
    entry.text = common::Format("%-13s%s", name.c_str(), missing.c_str()) + "\n";
  }
  return entry;
}

}  // namespace generator
