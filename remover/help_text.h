// What `mavikdel --help` prints.
#pragma once

#include <string_view>

namespace remover {

/// The usage, arguments, environment, files and exit codes of mavikdel.
inline constexpr std::string_view kHelpText =
    "Usage: mavikdel [-1 | /1] [-2 | /2] [CONFIG]\n"
    "       mavikdel --help | --version\n"
    "\n"
    "Takes the header blocks off the file list of every RemoteAccess file area,\n"
    "one generation per run: the v2.X headers mavik writes, or the nine-line v1.X\n"
    "headers of the first version. Without a switch it asks which.\n"
    "\n"
    "Arguments:\n"
    "  -1, /1      delete v1.X headers\n"
    "  -2, /2      delete v2.X headers\n"
    "  CONFIG      the configuration file; default mavik.cfg in the current\n"
    "              directory. A DOS path or a Linux path; of several, the last\n"
    "              counts. Other switches are ignored.\n"
    "  --help      show this help and exit\n"
    "  --version   show the version and the licence and exit\n"
    "\n"
    "Environment:\n"
    "  MAVIK_DRIVES  where the DOS drives are, e.g. 'C=/srv/bbs/c;D=/srv/cdrom';\n"
    "                when not set, the drives file (see Files) says it\n"
    "  NO_COLOR      when set and not empty: no colours\n"
    "\n"
    "Files:\n"
    "  read     the configuration file (version, RA directory, alternate file\n"
    "           list path, excluded areas, Keep Backup Files); FILES.RA;\n"
    "           the answers to its questions on standard input\n"
    "  written  every file list, through files.$$$ beside it (FILES.BAK kept with\n"
    "           Keep Backup Files). No log: messages go to the screen only.\n"
    "  drives   $XDG_CONFIG_HOME/mavikline/drives (~/.config/mavikline/drives),\n"
    "           else /etc/mavikline/drives: one C=/srv/bbs/c a line, # comments\n"
    "\n"
    "Exit status:\n"
    "  0  done without problems, or nothing chosen\n"
    "  1  a warning (an area skipped), or Ctrl-C\n"
    "  2  an error; the run stopped there (a malformed MAVIK_DRIVES or drives\n"
    "     file: before anything was touched)\n"
    "\n"
    "See mavik(1), mavikcfg(1), mavikvu(1), mavikdel(1), mavik.cfg(5) and MAVIK.DOC.\n";

}  // namespace remover
