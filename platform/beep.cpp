// The console bell on the terminal.
#include "platform/beep.h"

#include <unistd.h>

namespace platform {

void Beep() {
  if (isatty(STDOUT_FILENO)) {
    const ssize_t written = write(STDOUT_FILENO, "\a", 1);
    (void)written;  // a bell that cannot sound is no loss
  }
}

}  // namespace platform
