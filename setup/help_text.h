// What `mavikcfg --help` prints.
#pragma once

#include <string_view>

namespace setup {

/// The usage, keys, environment, files and exit codes of mavikcfg.
inline constexpr std::string_view kHelpText =
    "Usage: mavikcfg [CONFIG]\n"
    "Create, upgrade or edit the Mavikline configuration file in a full-screen form.\n"
    "\n"
    "CONFIG is the configuration file's path (a DOS path such as D:\\BBS\\MAVIK.CFG,\n"
    "or a path on this machine); without it, mavik.cfg in the current directory.\n"
    "A path ending in ':' or '\\' is refused: name the file itself.\n"
    "\n"
    "Options:\n"
    "  --help, -h show this text and exit (any other '-' argument is refused)\n"
    "  --version  show the version and exit\n"
    "\n"
    "A configuration that does not exist yet is created with defaults before the\n"
    "form opens: the RA directory comes from the RA environment variable or is\n"
    "asked for, and the sysop name, BBS name and alternate file list path are\n"
    "taken from CONFIG.RA in it. A version 2.0 file is upgraded in place.\n"
    "These steps also work with standard input not a terminal, e.g.\n"
    "  RA='C:\\RA' mavikcfg </dev/null\n"
    "creates the file; the form itself needs a terminal of at least 80x25.\n"
    "\n"
    "Keys of the form:\n"
    "  Enter, Down, Tab     next field; Up, Shift-Tab the previous one\n"
    "  Left / Right         change a choice (YES/NO, styles); in a text field\n"
    "                       move the cursor, as Home and End do\n"
    "  Backspace / Delete   remove the character before / under the cursor\n"
    "  F2                   pick the file areas to exclude (on that field)\n"
    "  Esc, F10             leave the form: Save or Abort (Esc goes back)\n"
    "  Mouse                a click picks a field, a choice or an area\n"
    "In the area list: Up/Down, PgUp/PgDn, Home/End move; Space marks an area,\n"
    "Enter marks it and moves down; Esc goes back to the form.\n"
    "Ctrl-C, SIGTERM or SIGHUP while the form is open abort as Abort does.\n"
    "\n"
    "Environment:\n"
    "  RA            the RemoteAccess directory, read when a new file is created\n"
    "  MAVIK_DRIVES  where the DOS drives are, e.g. 'C=/srv/bbs/c;D=/srv/cdrom';\n"
    "                when not set, the drives file (see Files) says it\n"
    "  NO_COLOR      when set and not empty: no colours\n"
    "                (highlights in reverse video)\n"
    "  TERM          the terminal type; 'dumb' allows no full-screen form\n"
    "  ESCDELAY      milliseconds a lone Esc waits for the rest of a key (default 50)\n"
    "\n"
    "Files:\n"
    "  CONFIG (mavik.cfg)        read, and written whole on create, upgrade and Save\n"
    "  mavik.tmp beside CONFIG   the new file until it is renamed into place\n"
    "  CONFIG.RA, FILES.RA       read from the RA directory (names only)\n"
    "  drives                    $XDG_CONFIG_HOME/mavikline/drives\n"
    "                            (~/.config/mavikline/drives), else\n"
    "                            /etc/mavikline/drives: one C=/srv/bbs/c a line\n"
    "\n"
    "Exit status: 0 when saved, aborted or refused with a message; 1 when a file\n"
    "could not be read or written, or the form could not open; 2 on a malformed\n"
    "MAVIK_DRIVES or drives file (nothing touched) or an unexpected error.\n"
    "\n"
    "See mavik(1), mavikcfg(1), mavikvu(1), mavikdel(1), mavik.cfg(5) and MAVIK.DOC.\n";

}  // namespace setup
