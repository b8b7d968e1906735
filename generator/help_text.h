// What `mavik --help` prints.
#pragma once

#include <string_view>

namespace generator {

/// The usage, arguments, environment, files and exit codes of mavik.
inline constexpr std::string_view kHelpText =
    "Usage: mavik [CONFIG]\n"
    "       mavik --help | --version\n"
    "\n"
    "Puts a header block on top of the file list of every RemoteAccess file area\n"
    "(FILES.BBS, or FILES.n in the alternate file list directory) and writes the\n"
    "master file list and the ASCII and ANSI file area bulletins.\n"
    "\n"
    "Arguments:\n"
    "  CONFIG      the configuration file; default mavik.cfg in the current\n"
    "              directory. A DOS path (C:\\MAVIK\\MAVIK.CFG) or a Linux path.\n"
    "              Further arguments are ignored.\n"
    "  --help      show this help and exit\n"
    "  --version   show the version and the licence and exit\n"
    "\n"
    "Environment:\n"
    "  MAVIK_DRIVES  where the DOS drives are, e.g. 'C=/srv/bbs/c;D=/srv/cdrom';\n"
    "                when not set, the drives file (see Files) says it\n"
    "  NO_COLOR      when set and not empty: no colours\n"
    "  TZ            the time zone of the dates and times written\n"
    "\n"
    "Files:\n"
    "  read     the configuration file; FILES.RA in the RA directory; mavik.hdr\n"
    "           beside the configuration (Header Style CUSTOM); the top file\n"
    "  written  every file list, through files.$$$ beside it (FILES.BAK kept with\n"
    "           Keep Backup Files); the master file list, the ASCII bulletin and\n"
    "           the ANSI bulletin named in the configuration; mavik.err in the\n"
    "           current directory, where warnings and errors are appended\n"
    "  drives   $XDG_CONFIG_HOME/mavikline/drives (~/.config/mavikline/drives),\n"
    "           else /etc/mavikline/drives: one C=/srv/bbs/c a line, # comments\n"
    "\n"
    "Exit status:\n"
    "  0  nothing to report\n"
    "  1  the last message was a warning (an area skipped, an output not written)\n"
    "  2  an error ended the run (configuration, old v1.X header, Ctrl-C, full disk),\n"
    "     or a malformed MAVIK_DRIVES or drives file (then nothing is touched)\n"
    "\n"
    "See mavik(1), mavikcfg(1), mavikvu(1), mavikdel(1), mavik.cfg(5) and MAVIK.DOC.\n";

}  // namespace generator
