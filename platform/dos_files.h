// Files and directories as DOS sees them: existence, directory search, rename,
// delete and free space. Every call is a break check.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "platform/dos_path.h"

namespace platform {

/// A calendar date as DOS keeps it (four-digit year, month 1-12, day 1-31).
struct DosDate {
  int year = 1980;
  int month = 1;
  int day = 1;
};

/// The result of a directory search for a normal file.
struct FoundFile {
  std::string name;            ///< the name as it is on disk
  std::uint64_t sizeBytes = 0;
  DosDate date;                ///< last-write date, local time
};

/// Outcome of a call that changes the file system; `error` holds the host's
/// reason (strerror) when it failed.
struct FsResult {
  bool ok = true;
  std::string error;
};

/// True when the DOS path names an existing file (of any kind but a directory).
bool FileExists(std::string_view dosPath);
/// True when the DOS path names an existing directory.
bool DirectoryExists(std::string_view dosPath);

/// First regular file matching the last component of the DOS path (`*` and
/// `?` wildcards, case-insensitive; an exact name match wins, else the first
/// match in byte order of names). Directory listings are cached for the run.
std::optional<FoundFile> FindFirstNormal(std::string_view dosPattern);

/// The same for a host directory and a name pattern, for callers that have
/// resolved the directory once and look up many names in it.
std::optional<FoundFile> FindFirstNormalIn(const HostPath& directory, std::string_view namePattern);

struct EntryInfo;
/// What a directory search hands out for a regular file and its stat: the
/// last-write date in local time. Only on the program's own thread.
FoundFile FoundFileOf(std::string name, const EntryInfo& info);
/// The normalized form of a host directory the lookups name it by (kept for
/// the next call). Only on the program's own thread.
const std::string& NormalizedDirectory(const std::string& native);

/// Renames a file; the directory cache follows.
FsResult RenameFile(const HostPath& from, const HostPath& to);
/// Makes `to` a second name of `from` (a hard link), where the file system can.
FsResult LinkFile(const HostPath& from, const HostPath& to);
/// Deletes a file; the directory cache follows.
FsResult DeleteFile(const HostPath& path);
/// Asks the disk to keep the directory that holds `file` as it is now (fsync
/// of the directory), so a rename into it survives a power cut.
FsResult FlushDirectoryOf(const HostPath& file);
/// The same for a host directory itself; no break check, so any thread may.
FsResult FlushDirectory(const std::string& directory);
/// Tells the directory cache that the program created this file.
void NoteCreated(const HostPath& path);

/// Bytes available to the program on the file system that holds the path
/// (the path itself when it is a directory, else its directory).
std::optional<std::uint64_t> FreeSpaceBytes(const HostPath& path);

/// Size of a file from its directory entry.
std::optional<std::uint64_t> FileSizeBytes(const HostPath& path);

/// What a path is on disk, to tell whether two paths name one file: the
/// directory it is in with symbolic links resolved and its name in lower
/// case, and for an existing file its device and inode (hard links too).
struct FileIdentity {
  std::string directory;  ///< canonical host directory
  std::string lowerName;  ///< last component, ASCII lower case
  bool exists = false;
  std::uint64_t device = 0;
  std::uint64_t inode = 0;
  std::uint64_t links = 0;  ///< names the existing file has
};

/// The identity of a host path; nothing when its directory does not exist
/// (nothing can be written there under that path).
std::optional<FileIdentity> IdentifyFile(const HostPath& path);

/// True when both name the same file: one inode, or (DOS ignores case) one
/// directory and one name in any case.
bool SameFile(const FileIdentity& a, const FileIdentity& b);

/// Drops every cached directory listing.
void ForgetDirectoryCache();

}  // namespace platform
