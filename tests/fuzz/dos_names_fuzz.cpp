// libFuzzer target for the short names of the header list (make fuzz; make
// test replays tests/fuzz/corpus/dos_names).
// The input is a list of file names separated by NULs. Every list must give
// names that are told apart, fit 8 + 3 columns and hold only printable,
// upper-case characters.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include "viewer/dos_names.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  std::string_view input(reinterpret_cast<const char*>(data), size);
  std::set<std::string> distinct;  // a directory holds each name once
  while (!input.empty()) {
    const std::size_t end = input.find('\0');
    distinct.emplace(input.substr(0, end));
    input = end == std::string_view::npos ? std::string_view() : input.substr(end + 1);
  }
  const std::vector<std::string> names(distinct.begin(), distinct.end());
  const std::vector<std::string> dos = viewer::DosNamesFor(names);
  if (dos.size() != names.size()) std::abort();
  std::set<std::string> seen;
  for (const std::string& name : dos) {
    if (!seen.insert(name).second) std::abort();
    if (name.size() > 12 || viewer::DisplayNameOf(name).size() > 8) std::abort();
    for (const char ch : name) {
      const auto byte = static_cast<unsigned char>(ch);
      if (byte <= 0x20 || byte >= 0x7F || (ch >= 'a' && ch <= 'z')) std::abort();
    }
  }
  return 0;
}
