// Small path and text rules of the setup program.
#pragma once

#include <string>
#include <string_view>

namespace setup {

/// Exactly a drive letter and a colon ("C:").
bool IsBareDrive(std::string_view path);

/// ASCII letters turned to upper case, other bytes unchanged.
std::string UpperCase(std::string_view text);

/// A path as the setup program keeps it: a path on this machine (starting
/// with '/') as typed, since Linux names are told apart by case; a DOS path
/// in upper case.
std::string AsTypedPath(std::string_view path);

/// Why the file at a DOS path cannot be read, as the host says it.
std::string ReadProblem(std::string_view dosPath);

}  // namespace setup
