// mavikvu's run from start to exit: banner, configuration check, then the
// header list and the views until Esc in the list.
#pragma once

#include <string>
#include <vector>

#include "platform/keyboard.h"
#include "platform/text_screen.h"
#include "viewer/run_state.h"

namespace viewer {

/// Runs the viewer on a screen and a keyboard with the program's arguments
/// (the first, when given, is the configuration path). Ends through
/// platform::EndRun, always with exit code 0; a break ends it as Esc in the
/// list does.
void RunViewer(platform::TextScreen& screen, platform::Keyboard& keyboard, const std::vector<std::string>& args,
               ViewerClock clock = {});

}  // namespace viewer
