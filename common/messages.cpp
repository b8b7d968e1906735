/*
 * Builds the continuation line of a message about a path lookup.
 */
#include "common/messages.h"

#include "platform/dos_path.h"

namespace common {

std::string LookupLine(std::string_view dosPath) { return kContinuation + platform::DescribeLookup(dosPath); }

}  // namespace common
