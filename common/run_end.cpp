// The way a line program (mavik, mavikdel) ends its run on the screen.
#include "common/run_end.h"

#include "common/screen_ops.h"
#include "platform/process.h"

namespace common {

void EndLineProgram(platform::TextScreen* screen, ListRewrite& rewrite, bool& areaInProgress, int exitLevel) {
  if (areaInProgress) {
    rewrite.Abandon();
    areaInProgress = false;
  }
  if (screen != nullptr) {
    LineBreak(*screen);
    ShowCursor(*screen);
  }
  platform::EndRun(exitLevel);
}

}  // namespace common
