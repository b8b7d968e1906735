// DOS text files: CR dropped and Ctrl-Z ends the data on reading, lines come in
// pieces of at most 255 characters; `\n` written as CR LF. Positions are byte
// offsets on disk. Every call is a break check; every write is checked.
#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "platform/dos_path.h"

namespace platform {

/// Longest piece of a line handed out by DosTextReader::ReadLine, newline included.
inline constexpr std::size_t kMaxLinePiece = 255;

/// Reads a DOS text file one line (piece) at a time through a large buffer.
class DosTextReader {
 public:
  DosTextReader();
  ~DosTextReader();
  DosTextReader(const DosTextReader&) = delete;
  DosTextReader& operator=(const DosTextReader&) = delete;

  /// Opens the file for reading; false (with errorText) when it cannot.
  bool Open(const HostPath& path);
  bool IsOpen() const;
  /// Reads the next piece into `line`: up to and including the next newline,
  /// at most kMaxLinePiece characters. False at the end of the data (end of
  /// file or Ctrl-Z) or on a read error (then failed() is true).
  bool ReadLine(std::string& line);
  /// Goes back to the start of the file.
  bool Rewind();
  void Close();
  bool failed() const;
  const std::string& errorText() const;

 private:
  struct Impl;
  std::unique_ptr<Impl> impl_;
};

/// Writes a DOS text file through a large buffer. A failed write makes the
/// writer failed(), keeps the first error and ignores later writes; Close
/// reports whether everything reached the disk.
class DosTextWriter {
 public:
  enum class Mode { kCreate, kAppend };

  DosTextWriter();
  ~DosTextWriter();  ///< closes without checking; call Close to know
  DosTextWriter(const DosTextWriter&) = delete;
  DosTextWriter& operator=(const DosTextWriter&) = delete;

  /// Creates (truncating) or opens for appending; new files get mode 0666
  /// less the umask, or with `permissionsFrom` that file's mode and, where
  /// allowed, its owner and group.
  bool Open(const HostPath& path, Mode mode, const HostPath* permissionsFrom = nullptr);
  bool IsOpen() const;
  /// Writes text; each `\n` becomes CR LF on disk.
  void Write(std::string_view text);
  /// Writes bytes unchanged.
  void WriteRaw(std::string_view bytes);
  /// Byte offset on disk of the next write.
  std::uint64_t Tell() const;
  /// Moves the next write to a byte offset on disk.
  bool Seek(std::uint64_t offset);
  /// Moves the next write to the end of the file.
  bool SeekEnd();
  /// Writes out the buffer and asks the disk to keep the data (fsync).
  bool Sync();
  /// Sync in two steps, so the wait for the disk can be made on another
  /// thread: WriteOutBuffer writes what is buffered (a break check);
  /// SyncWrittenOut then waits for the disk, and may run on any one thread
  /// while nothing else uses the writer.
  bool WriteOutBuffer();
  bool SyncWrittenOut();
  /// Writes out the buffer and closes; false when any write or the close failed.
  bool Close();
  bool failed() const;
  const std::string& errorText() const;

 private:
  struct Impl;
  std::unique_ptr<Impl> impl_;
};

/// Reads a whole file as bytes (FILES.RA, CONFIG.RA); nullopt when it cannot be read.
std::optional<std::string> ReadBinaryFile(const HostPath& path);

}  // namespace platform
