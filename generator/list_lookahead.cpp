#include "generator/list_lookahead.h"

#include "generator/process_area.h"
#include "platform/dos_path.h"

namespace generator {

namespace {

// Lists whose fsyncs may be under way at once: on most disks several finish
// sooner together than one after the other.
constexpr int kSyncThreads = 4;

}  // namespace

void StartLookahead(GeneratorRun& run) {
  const int threads = platform::LookupThreadCount();
  if (threads > 1) {
    run.lookahead = std::make_unique<platform::ListPrefetch>(threads, EntryFileNameIfAny);
    run.sync = std::make_unique<platform::BackgroundSync>(kSyncThreads);
  }
}

void QueueListsAhead(GeneratorRun& run, std::string_view filesRa, const common::AreaWalkSettings& settings) {
  if (!run.lookahead) return;
  while (run.nextAreaAhead <= common::kMaxAreas && run.lookahead->HasRoom()) {
    const int number = run.nextAreaAhead++;
    const std::optional<common::PlannedArea> planned = common::PlanArea(filesRa, settings, number);
    if (!planned) continue;
    const std::optional<platform::HostPath> directory = platform::ResolvePath(planned->areaPath);
    const std::optional<platform::HostPath> list = platform::ResolvePath(planned->place.listPath);
    if (!directory || !list) continue;
    run.lookahead->Queue(planned->place.listPath, *list, *directory);
  }
}

void StopLookahead(GeneratorRun& run) {
  if (run.lookahead) run.lookahead->Stop();
  run.sync.reset();  // once every wait for the disk is over
}

}  // namespace generator
