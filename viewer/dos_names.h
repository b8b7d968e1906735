// The names DOS shows for files: a Linux name that DOS could not hold gets a
// short name of at most 8 + 3 characters ending in "~N", as DOS short names
// do, so every name in the header list fits its grid place and no two look
// alike.
#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace viewer {

/// The names DOS would show for files found on disk, in the same order:
/// a name DOS can hold (1 to 8 characters, a period and up to 3 more, no
/// blanks or other characters DOS refuses) in upper case; any other name,
/// and every name but one of those equal without regard to case, gets a
/// short name of at most 8 characters ending in "~N", so no two names shown
/// are alike. Of names equal without regard to case the one spelled in lower
/// case keeps its name (the one the generator finds as "mavik.hdr"), else the
/// first in byte order.
std::vector<std::string> DosNamesFor(const std::vector<std::string>& namesOnDisk);

/// True when `dosName` is a short name standing for `nameOnDisk`, not the
/// name itself in upper case.
bool IsShortened(std::string_view nameOnDisk, std::string_view dosName);

/// The part of a DOS name before its period: what the list shows.
std::string DisplayNameOf(std::string_view dosName);

}  // namespace viewer
