/*
 * Builds the table from DOS drive letters to host directories. It comes from MAVIK_DRIVES when
 * that is set, or else from the first drives file that exists. Both sources pass each entry
 * through AddEntry, which fills one DriveMap slot by letter. The parsers keep going after a bad
 * entry, so the sound entries still land, but only the first bad one becomes the message.
 * ReadDriveMap chooses the source, DriveFileCandidates orders the files, and a read failure in
 * ReadWholeFile ends the search with a problem.
 */
#include "platform/drive_map.h"

#include <cerrno>
#include <cstdio>
#include <cstring>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include "platform/environment.h"

namespace platform {

namespace {

constexpr std::string_view kBlanks = " \t\r";

std::string_view Trim(std::string_view text) {
  const std::size_t first = text.find_first_not_of(kBlanks);
  if (first == std::string_view::npos) return {};
  // A last non-blank always exists once a first one does, so the length never underflows; "  C=/x
  // \r" gives "C=/x".
  return text.substr(first, text.find_last_not_of(kBlanks) - first + 1);
}

// An entry as it goes into a message: a control byte would act on the
// terminal, so it is shown as \xNN.
std::string Printable(std::string_view entry) {
  std::string shown;
  for (const char ch : entry) {
    const auto byte = static_cast<unsigned char>(ch);
    if (byte < 0x20 || byte == 0x7F) {
      // Five bytes hold the four characters of \xNN plus the terminating null; bytes from 0x80 up
      // are copied unchanged.
      char escaped[5];
      std::snprintf(escaped, sizeof escaped, "\\x%02X", byte);
      shown += escaped;
    } else {
      shown += ch;
    }
  }
  return shown;
}

// Adds one trimmed entry to the map; false when it is not LETTER=/path.
bool AddEntry(std::string_view entry, DriveMap& drives) {
  const std::size_t equals = entry.find('=');
  if (equals == std::string_view::npos) return false;
  const std::string_view letter = Trim(entry.substr(0, equals));
  std::string_view directory = Trim(entry.substr(equals + 1));
  if (letter.size() != 1 || directory.empty() || directory.front() != '/') return false;
  // Clearing bit 0x20 folds an ASCII lowercase letter to uppercase, while non-letters land outside
  // A..Z; '1' (0x31) becomes 0x11 and is rejected.
  const char upper = static_cast<char>(letter[0] & ~0x20);
  if (upper < 'A' || upper > 'Z') return false;
  while (directory.size() > 1 && directory.back() == '/') directory.remove_suffix(1);
  // A later entry for the same letter overwrites an earlier one, and trailing slashes are already
  // gone except for a lone "/".
  drives[static_cast<std::size_t>(upper - 'A')] = std::string(directory);
  return true;
}

// The whole file, or the reason it could not be read.
bool ReadWholeFile(const std::string& path, std::string& text, std::string& error) {
  const int fd = open(path.c_str(), O_RDONLY | O_CLOEXEC);
  if (fd < 0) {
    error = std::strerror(errno);
    return false;
  }
  char buffer[4096];
  for (;;) {
    // A read interrupted by a signal (EINTR) is retried; any other error closes the descriptor and
    // reports strerror's text.
    const ssize_t got = read(fd, buffer, sizeof buffer);
    if (got > 0) {
      text.append(buffer, static_cast<std::size_t>(got));
    } else if (got == 0) {
      break;
    } else if (errno != EINTR) {
      error = std::strerror(errno);
      close(fd);
      return false;
    }
  }
  close(fd);
  return true;
}

}  // namespace

DriveMapReading ParseDriveVariable(std::string_view value) {
  DriveMapReading reading;
  while (!value.empty()) {
    const std::size_t end = value.find(';');
    const std::string_view entry = Trim(value.substr(0, end));
    // With no further ';' the rest is the last entry; a trailing ';' leaves an empty entry, which
    // is then skipped.
    value = end == std::string_view::npos ? std::string_view() : value.substr(end + 1);
    // AddEntry runs before the problem check, so sound entries after a bad one are still mapped,
    // while later bad ones are dropped silently; "C=/c; junk ;D=x" maps C and names only junk.
    if (entry.empty() || AddEntry(entry, reading.drives) || !reading.problem.empty()) continue;
    reading.problem = {"MAVIK_DRIVES entry \"" + Printable(entry) + "\" is not LETTER=/absolute/path,",
                       "e.g. MAVIK_DRIVES='C=/srv/bbs/c;D=/srv/cdrom'."};
  }
  return reading;
}

DriveMapReading ParseDriveFile(std::string_view text, std::string_view fileName) {
  DriveMapReading reading;
  int lineNumber = 0;
  while (!text.empty()) {
    // Every line is counted, blank and comment lines included; a final newline empties the text,
    // so it adds no extra line.
    ++lineNumber;
    const std::size_t end = text.find('\n');
    const std::string_view line = Trim(text.substr(0, end));
    text = end == std::string_view::npos ? std::string_view() : text.substr(end + 1);
    // The '#' test comes after trimming, so an indented comment counts too, and the \r of a CRLF
    // line is trimmed with the blanks.
    if (line.empty() || line.front() == '#' || AddEntry(line, reading.drives) || !reading.problem.empty()) continue;
    reading.problem = {std::string(fileName) + ", line " + std::to_string(lineNumber) + ": \"" + Printable(line) +
                           "\" is not LETTER=/absolute/path,",
                       "e.g. C=/srv/bbs/c (one drive a line, # starts a comment)."};
  }
  return reading;
}

std::vector<std::string> DriveFileCandidates(const char* xdgConfigHome, const char* home, std::string_view systemFile) {
  std::vector<std::string> files;
  // Only an absolute XDG_CONFIG_HOME is used; an empty or relative one falls back to HOME, and
  // with neither only the system file is tried.
  if (xdgConfigHome != nullptr && xdgConfigHome[0] == '/') {
    files.push_back(std::string(xdgConfigHome) + "/mavikline/drives");
  } else if (home != nullptr && home[0] == '/') {
    files.push_back(std::string(home) + "/.config/mavikline/drives");
  }
  files.emplace_back(systemFile);
  return files;
}

DriveMapReading ReadDriveMap() {
  // A set but empty MAVIK_DRIVES still takes this branch and yields an empty map with no problem,
  // so no file is read.
  if (const std::optional<std::string> variable = GetEnvironment("MAVIK_DRIVES")) return ParseDriveVariable(*variable);
  const std::optional<std::string> xdg = GetEnvironment("XDG_CONFIG_HOME");
  const std::optional<std::string> home = GetEnvironment("HOME");
  for (const std::string& file : DriveFileCandidates(xdg ? xdg->c_str() : nullptr, home ? home->c_str() : nullptr,
                                                     kSystemDriveFile)) {
    struct stat st {};
    // Any stat failure skips the file, but a file that exists and cannot be read stops the search
    // with a problem instead of moving on to the system file.
    if (stat(file.c_str(), &st) != 0) continue;
    std::string text;
    std::string error;
    if (!ReadWholeFile(file, text, error)) {
      DriveMapReading unreadable;
      unreadable.problem = {file + " could not be read: " + error + "."};
      return unreadable;
    }
    return ParseDriveFile(text, file);
  }
  // With no source at all, every drive is unmapped and there is no problem.
  return {};
}

}  // namespace platform
