// The terminal while a program runs. One object owns it: the input modes,
// mouse reporting, the signals that concern it (INT, TERM, HUP, WINCH, TSTP,
// CONT, PIPE) and the one list of changes made to it, undone latest first on
// every way out, a signal that ends the process at once included. The same
// list hands the terminal over (to the shell at Ctrl-Z, to an editor) and
// takes it back with a full redraw.
#pragma once

#include <functional>
#include <optional>

namespace platform {

/// The size of the terminal on standard output, in character cells.
struct TerminalSize {
  int columns = 0;
  int rows = 0;
};

/// How a wait for input ended.
enum class InputWait {
  kReady,        ///< a byte can be read
  kTimedOut,     ///< nothing came within the time given
  kInterrupted,  ///< a signal came (a break, a resize, a continue): check and redraw
  kFailed,       ///< the input cannot be waited on (it went away)
};

/// The process's terminal; reached through Terminal().
class TerminalSession {
 public:
  TerminalSession(const TerminalSession&) = delete;
  TerminalSession& operator=(const TerminalSession&) = delete;

  /// Installs the handlers of every terminal signal. INT, TERM and HUP raise
  /// the break (ctrl_break.h); before the program's break handler is
  /// installed they undo every change and end the process as the signal
  /// would. WINCH asks for a redraw. PIPE is ignored, so a reader that went
  /// away makes writes fail instead of killing a run mid-file. TSTP undoes
  /// every change before the process stops; after CONT the next wait for
  /// input takes the terminal back. Interrupted waits return (no restart).
  void InstallSignals();
  /// Installs the WINCH handler alone: a full screen asks for resizes
  /// whether or not the program installed the others.
  void WatchResizes();

  /// Registers a change made to the terminal: `undo` puts the part back as
  /// found (at every way out and at a hand-over; it must be harmless when
  /// run twice), `redo` makes the change again when the terminal is taken
  /// back (empty when the next draw does that). Returns the change's key.
  int Push(std::function<void()> undo, std::function<void()> redo = {});
  /// Bytes that undo the change from a signal handler, written to standard
  /// output when a signal ends or stops the process; null for none. They
  /// must stay valid for the whole process (a literal).
  void SetEmergencyBytes(int key, const char* bytes);
  /// Undoes a change and forgets it: its owner gives that part back.
  void Release(int key);
  /// Undoes every change, the latest first: the end of a run. A failing
  /// undo does not stop the others.
  void RestoreAll();

  /// Standard input in raw mode: keys one by one, not echoed, no flow
  /// control, Enter as CR; Ctrl-C still raises SIGINT (the break); Ctrl-Z
  /// and Ctrl-\ are plain keys. The modes found come back when the change is
  /// released. Nullopt when standard input is not a terminal.
  std::optional<int> ClaimRawInput();

  /// Mouse reporting on standard output (clicks, drags with a button down,
  /// the wheel; SGR coordinates), off again when the change is released.
  int ClaimMouseReporting();

  /// Gives the terminal back exactly as it was found (every change undone,
  /// the latest first) while the changes stay registered.
  void HandOver();
  /// Takes the terminal again after HandOver (every change redone, the
  /// earliest first) and asks for a full redraw.
  void TakeBack();
  /// True between HandOver and TakeBack.
  bool handedOver() const { return handedOver_; }
  /// Hands the terminal over for `outside` (an editor, a shell) and takes it
  /// back when `outside` returns or throws.
  void RunHandedOver(const std::function<void()>& outside);
  /// Runs `wait`, this process waiting for a program it started in the
  /// foreground (an editor), with SIGINT and SIGQUIT ignored as system()
  /// does: Ctrl-C and Ctrl-\ are that program's. The actions found are back
  /// afterwards, also when `wait` throws.
  void IgnoreInterruptsWhile(const std::function<void()>& wait);
  /// Ctrl-Z: hands the terminal over, stops the process as the shell's job
  /// control expects, and takes the terminal back once it is continued.
  void StopProcess();

  /// True once after a resize or a take-back: the next draw draws everything.
  bool TakeRedrawRequest();

  /// Waits until standard input has a byte, `timeoutMs` passes (negative:
  /// no limit) or a signal comes. `beforeWait` runs with the terminal
  /// signals held back, so one that comes while it draws is not lost but
  /// ends the wait at once. A take-back after CONT happens here.
  InputWait WaitForInput(int timeoutMs, const std::function<void()>& beforeWait = {});

  /// Ends the process as the hangup of its terminal would, after undoing
  /// every change: input ended and no break handler ended the run.
  [[noreturn]] void EndAsHangup();

  /// The size of the terminal on standard output; nullopt when it is not a
  /// terminal or does not tell.
  std::optional<TerminalSize> Size() const;

  /// Where the full screen stands on the terminal, as its last draw left it:
  /// the cells left of and above its corner, and whether it fits at all
  /// (when it does not, only a notice is shown and keys wait).
  struct ScreenPlace {
    int columnOffset = 0;
    int rowOffset = 0;
    bool fits = true;
  };
  void SetScreenPlace(const ScreenPlace& place) { place_ = place; }
  const ScreenPlace& screenPlace() const { return place_; }

 private:
  friend TerminalSession& Terminal();
  TerminalSession() = default;

  bool handedOver_ = false;
  ScreenPlace place_{};
};

/// The process's terminal session.
TerminalSession& Terminal();

/// Height of the terminal on standard output, 0 when it is not a terminal.
int TerminalRows();

}  // namespace platform
