// mavikcfg's run state: the configuration path, the settings in the form
// and the file areas they name.
#pragma once

#include <string>

#include "setup/config_file.h"
#include "setup/excluded_areas.h"

namespace setup {

/// The state of one run.
struct SetupRun {
  std::string configPath = "mavik.cfg";
  bool createdInThisRun = false;  ///< this run wrote a new file with defaults
  int screenRows = 25;
  bool desqviewPresent = false;
  Settings settings;
  AreaTable areas;
  std::string loadedRaDirectory;  ///< the RA directory the area names came from
};

}  // namespace setup
