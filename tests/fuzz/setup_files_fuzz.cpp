// libFuzzer target for what mavikcfg reads from files it does not own: the
// CONFIG.RA bytes, FILES.RA area names, a 2.0 configuration to upgrade, and
// the exclusion list text with its summary (make fuzz; make test replays
// tests/fuzz/corpus/setup_files).
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>

#include "setup/config_file.h"
#include "setup/config_ra.h"
#include "setup/excluded_areas.h"

namespace {

void Check(bool condition) {
  if (!condition) std::abort();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string_view bytes(reinterpret_cast<const char*>(data), size);

  const setup::ConfigRaValues values = setup::ParseConfigRa(bytes);
  Check(values.sysopName.size() <= 80 && values.bbsName.size() <= 80 && values.altFileListPath.size() <= 80);
  const std::string tidied = setup::TidyAltFileListPath(values.altFileListPath, "C:\\RA");
  Check(tidied.size() <= values.altFileListPath.size() + 2);

  setup::AreaTable table;
  setup::ReadAreaNames(bytes, table);
  for (const std::string& name : table.names) Check(name.size() <= 30);

  // The text as a text-mode read gives it: no CR, nothing after a Ctrl-Z.
  std::string text;
  for (const char ch : bytes) {
    if (ch == '\x1A') break;
    if (ch != '\r') text += ch;
  }
  const std::string upgraded = setup::UpgradedConfigBytes(text);
  Check(upgraded.size() >= 3 && upgraded.compare(upgraded.size() - 3, 3, "1\r\n") == 0);
  for (std::size_t i = 0; i < upgraded.size(); ++i) {
    if (upgraded[i] == '\n') Check(i > 0 && upgraded[i - 1] == '\r');
  }

  // Marks from any list text give a list that reads back to itself.
  setup::AreaTable marks;
  setup::SetMarksFromList(bytes, marks);
  const std::string list = setup::ExclusionListText(marks);
  setup::AreaTable again;
  setup::SetMarksFromList(list, again);
  Check(setup::ExclusionListText(again) == list);
  Check(list.size() <= 691);
  Check(setup::ExclusionSummary(bytes).size() <= 49);
  return 0;
}
