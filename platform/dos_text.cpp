// DOS text files: CR LF and Ctrl-Z on reading and writing, lines in pieces
// of at most 255 characters, every write checked.
#include "platform/dos_text.h"

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <vector>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include "platform/ctrl_break.h"
#include "platform/dos_files.h"

namespace platform {

namespace {

constexpr std::size_t kReadBufferBytes = 128 * 1024;
constexpr std::size_t kWriteBufferBytes = 128 * 1024;
constexpr char kCtrlZ = '\x1A';  // DOS end of text

// Opening a FIFO waits for its other end; a break signal ends the wait with
// EINTR, and the break check belongs there.
int OpenInterruptible(const char* path, int flags, mode_t mode = 0) {
  while (true) {
    const int fd = open(path, flags, mode);
    if (fd >= 0 || errno != EINTR) return fd;
    BreakCheck();
  }
}

}  // namespace

// ---------------------------------------------------------------------------

struct DosTextReader::Impl {
  int fd = -1;
  std::vector<char> buffer;
  std::size_t position = 0;  // next byte of buffer to hand out
  std::size_t end = 0;       // bytes in buffer
  bool ended = false;        // end of file or Ctrl-Z reached
  bool failed = false;
  std::string error;

  void Fail(int errorNumber) {
    if (!failed) error = std::strerror(errorNumber);
    failed = true;
  }

  // False at the end of the file or on an error.
  bool Fill() {
    position = 0;
    end = 0;
    while (true) {
      const ssize_t got = read(fd, buffer.data(), buffer.size());
      if (got > 0) {
        end = static_cast<std::size_t>(got);
        return true;
      }
      if (got == 0) return false;
      if (errno == EINTR) {
        // A signal woke a read from a pipe or FIFO: its break check is now.
        BreakCheck();
        continue;
      }
      Fail(errno);
      return false;
    }
  }
};

DosTextReader::DosTextReader() : impl_(std::make_unique<Impl>()) {}

DosTextReader::~DosTextReader() { Close(); }

bool DosTextReader::Open(const HostPath& path) {
  BreakCheck();
  Close();
  Impl& r = *impl_;
  r = Impl{};
  const int fd = OpenInterruptible(path.native.c_str(), O_RDONLY | O_CLOEXEC);
  if (fd < 0) {
    r.Fail(errno);
    return false;
  }
  r.fd = fd;
  r.buffer.resize(kReadBufferBytes);
  return true;
}

bool DosTextReader::IsOpen() const { return impl_->fd >= 0; }

bool DosTextReader::ReadLine(std::string& line) {
  BreakCheck();
  line.clear();
  Impl& r = *impl_;
  if (r.fd < 0 || r.ended || r.failed) return false;
  // Every file list goes through here line by line: search with memchr, which
  // looks at many bytes at a time, rather than byte by byte.
  while (true) {
    if (r.position == r.end && !r.Fill()) break;
    const char* start = r.buffer.data() + r.position;
    // Never more raw bytes than the piece has room for; dropped CRs only make
    // the piece shorter, and the loop then takes more.
    std::size_t span = std::min(r.end - r.position, kMaxLinePiece - line.size());
    const char* newline = static_cast<const char*>(std::memchr(start, '\n', span));
    if (newline != nullptr) span = static_cast<std::size_t>(newline - start) + 1;
    const char* ctrlZ = static_cast<const char*>(std::memchr(start, kCtrlZ, span));
    if (ctrlZ != nullptr) span = static_cast<std::size_t>(ctrlZ - start);
    // Every CR goes, not only the one before a line feed.
    for (const char* run = start; run < start + span;) {
      const char* cr = static_cast<const char*>(std::memchr(run, '\r', static_cast<std::size_t>(start + span - run)));
      const char* runEnd = cr != nullptr ? cr : start + span;
      line.append(run, static_cast<std::size_t>(runEnd - run));
      run = runEnd + (cr != nullptr ? 1 : 0);
    }
    if (ctrlZ != nullptr) {
      r.ended = true;
      r.position = r.end;
      return !line.empty();
    }
    r.position += span;
    if (newline != nullptr || line.size() == kMaxLinePiece) return true;
  }
  if (r.failed) return false;
  r.ended = true;
  return !line.empty();
}

bool DosTextReader::Rewind() {
  BreakCheck();
  Impl& r = *impl_;
  if (r.fd < 0) return false;
  if (lseek(r.fd, 0, SEEK_SET) < 0) {
    r.Fail(errno);
    return false;
  }
  r.position = 0;
  r.end = 0;
  r.ended = false;
  return !r.failed;
}

void DosTextReader::Close() {
  Impl& r = *impl_;
  if (r.fd >= 0) close(r.fd);
  r.fd = -1;
}

bool DosTextReader::failed() const { return impl_->failed; }

const std::string& DosTextReader::errorText() const { return impl_->error; }

// ---------------------------------------------------------------------------

struct DosTextWriter::Impl {
  int fd = -1;
  HostPath path;
  std::vector<char> buffer;
  std::size_t used = 0;
  std::uint64_t bufferStart = 0;  // offset on disk of buffer[0]
  bool failed = false;
  std::string error;

  void Fail(int errorNumber) {
    if (!failed) error = std::strerror(errorNumber);
    failed = true;
  }

  bool Writable() {
    if (fd < 0) Fail(EBADF);
    return !failed;
  }

  void WriteOut(const char* data, std::size_t size) {
    while (size > 0 && !failed) {
      const ssize_t written = write(fd, data, size);
      if (written < 0) {
        if (errno == EINTR) {
          BreakCheck();
          continue;
        }
        Fail(errno);
        return;
      }
      if (written == 0) {
        Fail(ENOSPC);
        return;
      }
      data += written;
      size -= static_cast<std::size_t>(written);
      bufferStart += static_cast<std::uint64_t>(written);
    }
  }

  void Flush() {
    if (used == 0 || fd < 0) return;
    const std::size_t size = used;
    used = 0;
    WriteOut(buffer.data(), size);
  }

  void Put(const char* data, std::size_t size) {
    while (size > 0 && !failed) {
      if (used == 0 && size >= buffer.size()) {
        WriteOut(data, size);  // a big block goes straight to the file
        return;
      }
      const std::size_t chunk = std::min(size, buffer.size() - used);
      std::memcpy(buffer.data() + used, data, chunk);
      used += chunk;
      data += chunk;
      size -= chunk;
      if (used == buffer.size()) Flush();
    }
  }

  // Closes without a word; Close is the checked way.
  void Discard() {
    if (fd < 0) return;
    Flush();
    close(fd);
    fd = -1;
    NoteCreated(path);
  }
};

DosTextWriter::DosTextWriter() : impl_(std::make_unique<Impl>()) {}

DosTextWriter::~DosTextWriter() { impl_->Discard(); }

bool DosTextWriter::Open(const HostPath& path, Mode mode, const HostPath* permissionsFrom) {
  BreakCheck();
  impl_->Discard();
  Impl& w = *impl_;
  std::vector<char> buffer = std::move(w.buffer);
  w = Impl{};
  w.path = path;
  const int baseFlags = O_WRONLY | O_CLOEXEC | O_CREAT;
  // O_EXCL tells a new file from an old one: only a new file takes its mode
  // and owner from `permissionsFrom`.
  int fd = OpenInterruptible(path.native.c_str(), baseFlags | O_EXCL, 0666);
  const bool created = fd >= 0;
  if (!created && errno == EEXIST) {
    fd = OpenInterruptible(path.native.c_str(), baseFlags | (mode == Mode::kCreate ? O_TRUNC : 0), 0666);
  }
  if (fd < 0) {
    w.Fail(errno);
    return false;
  }
  if (created && permissionsFrom != nullptr) {
    struct stat st {};
    if (stat(permissionsFrom->native.c_str(), &st) == 0) {
      // The file will take the other's place: it gets its owner too, so a
      // run as root leaves the lists writable for the BBS's own user. Best
      // effort: only root may give a file away, and the list keeps working.
      if (fchown(fd, st.st_uid, st.st_gid) != 0) {
        // Not root: the list stays the running user's.
      }
      static_cast<void>(fchmod(fd, st.st_mode & 07777));
    }
  }
  if (mode == Mode::kAppend) {
    const off_t end = lseek(fd, 0, SEEK_END);
    w.bufferStart = end > 0 ? static_cast<std::uint64_t>(end) : 0;
  }
  w.fd = fd;
  w.buffer = std::move(buffer);
  w.buffer.resize(kWriteBufferBytes);
  NoteCreated(path);
  return true;
}

bool DosTextWriter::IsOpen() const { return impl_->fd >= 0; }

void DosTextWriter::Write(std::string_view text) {
  BreakCheck();
  Impl& w = *impl_;
  if (!w.Writable()) return;
  while (!text.empty()) {
    const std::size_t newline = text.find('\n');
    if (newline == std::string_view::npos) {
      w.Put(text.data(), text.size());
      return;
    }
    w.Put(text.data(), newline);
    w.Put("\r\n", 2);
    text.remove_prefix(newline + 1);
  }
}

void DosTextWriter::WriteRaw(std::string_view bytes) {
  BreakCheck();
  Impl& w = *impl_;
  if (!w.Writable()) return;
  w.Put(bytes.data(), bytes.size());
}

std::uint64_t DosTextWriter::Tell() const { return impl_->bufferStart + impl_->used; }

bool DosTextWriter::Seek(std::uint64_t offset) {
  BreakCheck();
  Impl& w = *impl_;
  if (!w.Writable()) return false;
  w.Flush();
  if (w.failed) return false;
  if (lseek(w.fd, static_cast<off_t>(offset), SEEK_SET) < 0) {
    w.Fail(errno);
    return false;
  }
  w.bufferStart = offset;
  return true;
}

bool DosTextWriter::SeekEnd() {
  BreakCheck();
  Impl& w = *impl_;
  if (!w.Writable()) return false;
  w.Flush();
  if (w.failed) return false;
  const off_t end = lseek(w.fd, 0, SEEK_END);
  if (end < 0) {
    w.Fail(errno);
    return false;
  }
  w.bufferStart = static_cast<std::uint64_t>(end);
  return true;
}

bool DosTextWriter::Sync() { return WriteOutBuffer() && SyncWrittenOut(); }

bool DosTextWriter::WriteOutBuffer() {
  BreakCheck();
  Impl& w = *impl_;
  if (!w.Writable()) return false;
  w.Flush();
  return !w.failed;
}

bool DosTextWriter::SyncWrittenOut() {
  Impl& w = *impl_;
  if (!w.Writable()) return false;
  // Pipes and devices cannot be synced; that is no failure of the data.
  if (fsync(w.fd) != 0 && errno != EINVAL && errno != EROFS && errno != ENOTSUP) w.Fail(errno);
  return !w.failed;
}

bool DosTextWriter::Close() {
  Impl& w = *impl_;
  if (w.fd < 0) return !w.failed;
  w.Flush();
  // On Linux the descriptor is gone even when close reports EINTR.
  if (close(w.fd) != 0 && errno != EINTR) w.Fail(errno);
  w.fd = -1;
  NoteCreated(w.path);
  return !w.failed;
}

bool DosTextWriter::failed() const { return impl_->failed; }

const std::string& DosTextWriter::errorText() const { return impl_->error; }

// ---------------------------------------------------------------------------

std::optional<std::string> ReadBinaryFile(const HostPath& path) {
  BreakCheck();
  const int fd = OpenInterruptible(path.native.c_str(), O_RDONLY | O_CLOEXEC);
  if (fd < 0) return std::nullopt;
  std::string data;
  struct stat st {};
  if (fstat(fd, &st) == 0 && S_ISDIR(st.st_mode)) {
    close(fd);
    return std::nullopt;
  }
  if (st.st_size > 0) data.reserve(static_cast<std::size_t>(st.st_size));
  char chunk[65536];
  while (true) {
    const ssize_t got = read(fd, chunk, sizeof chunk);
    if (got > 0) {
      data.append(chunk, static_cast<std::size_t>(got));
      continue;
    }
    if (got < 0 && errno == EINTR) {
      BreakCheck();
      continue;
    }
    if (got < 0) {
      close(fd);
      return std::nullopt;
    }
    break;
  }
  close(fd);
  return data;
}

}  // namespace platform
