// What `mavikvu --help` prints.
#pragma once

#include <string_view>

namespace viewer {

/// The usage, keys, files, environment and exit codes of mavikvu.
inline constexpr std::string_view kHelpText =
    "Usage: mavikvu [CONFIG]\n"
    "Shows the custom header templates (*.HDR) that lie beside the Mavikline\n"
    "configuration, as written or filled in with the values of a sample file area,\n"
    "so a template can be checked before mavik uses it as MAVIK.HDR. Changes no file.\n"
    "\n"
    "  CONFIG     the configuration file (default: mavik.cfg in the current\n"
    "             directory); a DOS path such as C:\\RA\\MAVIK.CFG or a path on this\n"
    "             machine; it must not start with a '.'\n"
    "  --help     show this text and exit\n"
    "  --version  show the version and exit\n"
    "\n"
    "Keys in the header list:\n"
    "  Up, Down, Left, Right (15 entries), Home, End   select a header\n"
    "  Enter                                           view the selected header\n"
    "  Esc                                             end the program\n"
    "Keys in a header view:\n"
    "  Alt-S   simulate: the header filled with a sample area picked at random\n"
    "  Alt-T   the template as written; triangles mark its first and last line\n"
    "  Esc     back to the list\n"
    "If your terminal does not pass Alt, press Esc and the letter quickly.\n"
    "\n"
    "Files read:\n"
    "  CONFIG     lines 1 to 3: version (must be 2.1), sysop name, BBS name\n"
    "  *.HDR      the header templates in the directory of CONFIG; the one named\n"
    "             MAVIK.HDR (marked with *) is the one mavik uses\n"
    "  drives     $XDG_CONFIG_HOME/mavikline/drives (~/.config/mavikline/drives),\n"
    "             else /etc/mavikline/drives: one C=/srv/bbs/c a line, # comments\n"
    "\n"
    "Environment:\n"
    "  MAVIK_DRIVES  where the DOS drives are, e.g. 'C=/srv/bbs/c;D=/srv/cdrom';\n"
    "                when not set, the drives file (see Files) says it\n"
    "  NO_COLOR      when set and not empty: no colours\n"
    "                (the bar in reverse video)\n"
    "  TERM          the terminal type; the program needs a terminal of at least\n"
    "                80x25, and refuses TERM=dumb\n"
    "  ESCDELAY      milliseconds to tell a lone Esc from a key sequence (default 50)\n"
    "  TZ            the time zone of the date and time shown in simulations\n"
    "\n"
    "Exit status:\n"
    "  0  always after a run, also when it ends with a message on the screen\n"
    "  1  standard input or output is not a terminal, or it is too small\n"
    "  2  a malformed MAVIK_DRIVES or drives file, or an unexpected internal error\n"
    "\n"
    "See mavik(1), mavikcfg(1), mavikvu(1), mavikdel(1), mavik.cfg(5) and MAVIK.DOC.\n";

}  // namespace viewer
