// Rewriting one file list without ever putting its lines at risk: the old list
// stays in place, complete, while the new one is written beside it under a
// temporary name; one rename then puts the new list in its place. Killed at
// any moment, the area's list is either the old one or the new one, whole.
#pragma once

#include <string>

#include "platform/dos_path.h"
#include "platform/dos_text.h"

namespace common {

/// The new list's name while it is written: the backup's name with the
/// extension $$$ (files.bak gives files.$$$, files7.bak gives files7.$$$).
std::string TemporaryListPath(std::string_view backupPath);

class ListRewrite {
 public:
  /// Which step failed, in the order a rewrite takes them.
  enum class Status {
    kOk,
    kCannotRead,    ///< the old list cannot be opened for reading
    kCannotCreate,  ///< the new list cannot be created beside it
    kCannotBackup,  ///< the old list cannot be kept under its backup name
    kCannotWrite,   ///< writing, closing or putting the new list in place failed
  };

  ListRewrite() = default;
  ~ListRewrite();  ///< abandons an unfinished rewrite
  ListRewrite(const ListRewrite&) = delete;
  ListRewrite& operator=(const ListRewrite&) = delete;

  /// Opens the list (DOS path) for reading and creates the new list beside it.
  /// The temporary name is the backup's name with the extension $$$.
  Status Begin(std::string_view listPath, std::string_view backupPath);
  platform::DosTextReader& oldList() { return oldList_; }
  platform::DosTextWriter& newList() { return newList_; }
  /// True between a successful Begin and Commit or Abandon.
  bool inProgress() const { return inProgress_; }
  /// The list's host path, as Begin resolved it.
  const platform::HostPath& listHost() const { return listHost_; }

  /// Puts the new list in place of the old one; with `keepBackup` the old
  /// list stays under the backup name. On failure the old list is in place.
  Status Commit(bool keepBackup);
  // Commit in its three steps, so the wait for the disk can overlap other
  // work: WriteOut, then SyncToDisk (on any one thread, while nothing else
  // uses this rewrite), then PutInPlace with what SyncToDisk answered. The
  // old list is closed when the rewrite is destroyed (on any thread, once
  // PutInPlace is over) or begins again.
  void WriteOut();
  bool SyncToDisk();
  Status PutInPlace(bool keepBackup, bool synced);
  /// Drops the new list; the old list stays as it was.
  void Abandon();
  /// The host's reason for the last failure, also of a write to newList().
  const std::string& errorText() const { return errorText_.empty() ? newList_.errorText() : errorText_; }

 private:
  platform::DosTextReader oldList_;
  platform::DosTextWriter newList_;
  platform::HostPath listHost_;
  platform::HostPath backupHost_;
  platform::HostPath tempHost_;
  bool inProgress_ = false;
  std::string errorText_;
};

}  // namespace common
