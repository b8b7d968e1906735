#include "viewer/dos_names.h"

#include <algorithm>
#include <cctype>
#include <map>
#include <numeric>
#include <set>

namespace viewer {

namespace {

constexpr std::size_t kMaxDosBase = 8;
constexpr std::size_t kMaxDosExtension = 3;

char Upper(char ch) { return static_cast<char>(std::toupper(static_cast<unsigned char>(ch))); }

std::string UpperCase(std::string_view text) {
  std::string upper(text);
  for (char& ch : upper) ch = Upper(ch);
  return upper;
}

// Characters DOS takes in a name besides letters and digits. Bytes above 127
// are refused too: on this machine they are UTF-8, not code page 437.
bool IsDosNameCharacter(char ch) {
  const auto byte = static_cast<unsigned char>(ch);
  if (byte >= 0x80) return false;
  if (std::isalnum(byte)) return true;
  return std::string_view("!#$%&'()-@^_`{}~").find(ch) != std::string_view::npos;
}

bool IsDosName(std::string_view name) {
  const std::size_t dot = name.find('.');
  const std::string_view base = name.substr(0, dot);
  const std::string_view extension = dot == std::string_view::npos ? std::string_view() : name.substr(dot + 1);
  if (base.empty() || base.size() > kMaxDosBase || extension.size() > kMaxDosExtension) return false;
  if (dot != std::string_view::npos && extension.empty()) return false;
  return std::all_of(base.begin(), base.end(), IsDosNameCharacter) &&
         std::all_of(extension.begin(), extension.end(), IsDosNameCharacter);
}

// A part of a long name as DOS shortens it: upper case, blanks and periods
// dropped, other characters DOS refuses turned into '_'.
std::string ShortPart(std::string_view part) {
  std::string shortened;
  for (const char ch : part) {
    if (ch == ' ' || ch == '.') continue;
    shortened += IsDosNameCharacter(ch) ? Upper(ch) : '_';
  }
  return shortened;
}

std::string ShortNameFor(std::string_view name, const std::set<std::string>& taken) {
  const std::size_t dot = name.rfind('.');
  const std::string stem = ShortPart(name.substr(0, dot == std::string_view::npos ? name.size() : dot));
  std::string extension = dot == std::string_view::npos ? std::string() : ShortPart(name.substr(dot + 1));
  if (extension.size() > kMaxDosExtension) extension.resize(kMaxDosExtension);
  for (int number = 1;; ++number) {
    std::string tail(1, '~');
    tail += std::to_string(number);
    const std::size_t room = tail.size() < kMaxDosBase ? kMaxDosBase - tail.size() : 0;
    std::string candidate = stem.substr(0, room) + tail;
    if (!extension.empty()) candidate += "." + extension;
    if (taken.count(candidate) == 0) return candidate;
  }
}

}  // namespace

std::vector<std::string> DosNamesFor(const std::vector<std::string>& namesOnDisk) {
  std::vector<std::string> dosNames(namesOnDisk.size());
  // Of the names DOS can hold, one per upper-case spelling keeps it.
  std::map<std::string, std::size_t> keeper;
  for (std::size_t i = 0; i < namesOnDisk.size(); ++i) {
    const std::string& name = namesOnDisk[i];
    if (!IsDosName(name)) continue;
    const std::string upper = UpperCase(name);
    const auto [place, inserted] = keeper.emplace(upper, i);
    if (inserted) continue;
    const std::string& kept = namesOnDisk[place->second];
    std::string lower(upper);
    for (char& ch : lower) ch = static_cast<char>(std::tolower(static_cast<unsigned char>(ch)));
    const bool better = name == lower || (kept != lower && name < kept);
    if (better) place->second = i;
  }
  std::set<std::string> taken;
  for (const auto& [upper, index] : keeper) {
    dosNames[index] = upper;
    taken.insert(upper);
  }
  // The others in byte order of their names on disk, so each keeps its
  // number from one search to the next while the folder stays the same.
  std::vector<std::size_t> order(namesOnDisk.size());
  std::iota(order.begin(), order.end(), std::size_t{0});
  std::sort(order.begin(), order.end(),
            [&namesOnDisk](std::size_t a, std::size_t b) { return namesOnDisk[a] < namesOnDisk[b]; });
  for (const std::size_t i : order) {
    if (!dosNames[i].empty()) continue;
    dosNames[i] = ShortNameFor(namesOnDisk[i], taken);
    taken.insert(dosNames[i]);
  }
  return dosNames;
}

std::string DisplayNameOf(std::string_view dosName) { return std::string(dosName.substr(0, dosName.find('.'))); }

bool IsShortened(std::string_view nameOnDisk, std::string_view dosName) { return UpperCase(nameOnDisk) != dosName; }

}  // namespace viewer
