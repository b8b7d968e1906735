// Helpers the fuzz targets share: a scratch directory per process, whole
// files, the DOS text rules as a reader of the files sees them, and oracle
// failures that name what went wrong without sending raw bytes anywhere.
#pragma once

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <string>
#include <string_view>
#include <vector>

#include <fcntl.h>
#include <ftw.h>
#include <sys/stat.h>
#include <unistd.h>

namespace fuzz {

/// Bytes as printable ASCII, the rest as \xNN.
inline std::string Printable(std::string_view bytes) {
  std::string out;
  for (const unsigned char c : bytes) {
    if (c >= 0x20 && c < 0x7F && c != '\\') {
      out += static_cast<char>(c);
    } else {
      char hex[8];
      std::snprintf(hex, sizeof hex, "\\x%02X", c);
      out += hex;
    }
  }
  return out;
}

/// An oracle failure: says what and aborts, so libFuzzer keeps the input.
[[noreturn]] inline void Fail(const char* what, std::string_view detail = {}) {
  std::fprintf(stderr, "oracle failure: %s\n%s\n", what, Printable(detail).c_str());
  std::abort();
}

inline void Expect(bool holds, const char* what, std::string_view detail = {}) {
  if (!holds) Fail(what, detail);
}

/// A fresh directory for this process under TMPDIR (or /dev/shm, where every
/// flush of a rewritten list is cheap, or /tmp); the process works inside it,
/// so a log written to the current directory lands there.
inline const std::string& ScratchDir() {
  // Never destroyed, so the exit handler below can still read it.
  static const std::string* const dir = [] {
    const char* base = std::getenv("TMPDIR");
    std::string root = base != nullptr && *base != '\0' ? base : access("/dev/shm", W_OK) == 0 ? "/dev/shm" : "/tmp";
    std::string pattern = root + "/mavik-fuzz-XXXXXX";
    if (mkdtemp(pattern.data()) == nullptr || chdir(pattern.c_str()) != 0) Fail("no scratch directory", pattern);
    return new std::string(pattern);
  }();
  // Gone when the process ends normally; left for a look after a failure.
  static const bool removedAtExit = std::atexit([] {
    nftw(
        dir->c_str(), [](const char* path, const struct stat*, int, struct FTW*) { return std::remove(path); }, 16,
        FTW_DEPTH | FTW_PHYS);
  }) == 0;
  static_cast<void>(removedAtExit);
  return *dir;
}

/// Screens of the programs under test go nowhere.
inline void SilenceStdout() {
  const int null = open("/dev/null", O_WRONLY | O_CLOEXEC);
  if (null >= 0) {
    dup2(null, 1);
    close(null);
  }
}

/// Writes a whole file in place (an existing file keeps its inode).
inline void WriteFile(const std::string& path, std::string_view bytes) {
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
  if (!out) Fail("cannot write", path);
}

inline std::string ReadFile(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}

inline bool Exists(const std::string& path) { return access(path.c_str(), F_OK) == 0; }

/// A file read as DOS text: CR dropped, nothing after a Ctrl-Z, in pieces of
/// at most 255 characters, each up to and including its newline.
inline std::vector<std::string> DosTextPieces(std::string_view bytes) {
  std::vector<std::string> pieces;
  std::string piece;
  for (const char c : bytes) {
    if (c == '\x1A') break;
    if (c == '\r') continue;
    piece += c;
    if (c == '\n' || piece.size() == 255) {
      pieces.push_back(piece);
      piece.clear();
    }
  }
  if (!piece.empty()) pieces.push_back(piece);
  return pieces;
}

/// Pieces written back as DOS text: each newline as CR LF.
inline std::string AsDosText(const std::vector<std::string>& pieces, std::size_t from = 0) {
  std::string text;
  for (std::size_t i = from; i < pieces.size(); ++i) {
    for (const char c : pieces[i]) {
      if (c == '\n') text += '\r';
      text += c;
    }
  }
  return text;
}

/// Takes a field from the front of the input: a length byte (taken modulo
/// `limit` + 1), then that many bytes or what is left.
inline std::string TakeField(std::string_view& input, std::size_t limit) {
  if (input.empty()) return {};
  const std::size_t length = static_cast<unsigned char>(input.front()) % (limit + 1);
  input.remove_prefix(1);
  const std::string field(input.substr(0, length));
  input.remove_prefix(field.size());
  return field;
}

}  // namespace fuzz
