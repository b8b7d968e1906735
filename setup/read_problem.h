// Why a file cannot be read, for the setup program's messages.
#pragma once

#include <string>
#include <string_view>

namespace setup {

/// Why the file at a DOS path cannot be read, as the host says it.
std::string ReadProblem(std::string_view dosPath);

}  // namespace setup
