// One file list rewritten beside itself and renamed into place, so a run
// that stops at any moment leaves the old list or the new one, whole.
#include "common/list_rewrite.h"

#include "platform/background_sync.h"
#include "platform/dos_files.h"

namespace common {

// One temporary name per list, even where several FILES.n lists share a
// directory.
std::string TemporaryListPath(std::string_view backupPath) {
  std::string path(backupPath);
  const std::size_t dot = path.rfind('.');
  const std::size_t slash = path.find_last_of("\\/");
  if (dot != std::string::npos && (slash == std::string::npos || dot > slash)) path.resize(dot);
  return path + ".$$$";
}

ListRewrite::~ListRewrite() { Abandon(); }

ListRewrite::Status ListRewrite::Begin(std::string_view listPath, std::string_view backupPath) {
  Abandon();
  errorText_.clear();
  const auto list = platform::ResolvePath(listPath);
  const auto backup = platform::ResolvePath(backupPath);
  const auto temp = platform::ResolvePath(TemporaryListPath(backupPath));
  if (!list || !backup || !temp) {
    errorText_ = "drive not mapped";
    return Status::kCannotRead;
  }
  listHost_ = *list;
  backupHost_ = *backup;
  tempHost_ = *temp;
  if (!oldList_.Open(listHost_)) {
    errorText_ = oldList_.errorText();
    return Status::kCannotRead;
  }
  if (!newList_.Open(tempHost_, platform::DosTextWriter::Mode::kCreate, &listHost_)) {
    errorText_ = newList_.errorText();
    oldList_.Close();
    platform::DeleteFile(tempHost_);
    return Status::kCannotCreate;
  }
  inProgress_ = true;
  return Status::kOk;
}

ListRewrite::Status ListRewrite::Commit(bool keepBackup) {
  WriteOut();
  const Status status = PutInPlace(keepBackup, SyncToDisk());
  oldList_.Close();
  return status;
}

// The old list stays open until the rewrite is destroyed or begins again:
// the last close of a replaced list frees its blocks, which on a disk that
// discards freed blocks waits for the device, so whoever closes it pays
// that wait, not the rename.
void ListRewrite::WriteOut() { static_cast<void>(newList_.WriteOutBuffer()); }

bool ListRewrite::SyncToDisk() { return newList_.SyncWrittenOut(); }

ListRewrite::Status ListRewrite::PutInPlace(bool keepBackup, bool synced) {
  // The new list must be on the disk before it takes the old one's name.
  if (!newList_.Close() || !synced) {
    errorText_ = newList_.errorText();
    Abandon();
    return Status::kCannotWrite;
  }
  bool listMovedToBackup = false;
  if (keepBackup) {
    platform::DeleteFile(backupHost_);
    if (!platform::LinkFile(listHost_, backupHost_).ok) {
      // No second names on this file system: move the old list aside. The
      // list is missing only until the rename just below.
      const platform::FsResult moved = platform::RenameFile(listHost_, backupHost_);
      if (!moved.ok) {
        errorText_ = moved.error;
        Abandon();
        return Status::kCannotBackup;
      }
      listMovedToBackup = true;
    }
  }
  const platform::FsResult replaced = platform::RenameFile(tempHost_, listHost_);
  if (!replaced.ok) {
    errorText_ = replaced.error;
    if (listMovedToBackup) platform::RenameFile(backupHost_, listHost_);
    Abandon();
    return Status::kCannotWrite;
  }
  inProgress_ = false;
  // So a power cut cannot bring the old list back (by the end of the run
  // when a thread of its own does it alongside). The new list is in place
  // and on the disk already; a file system that cannot do this loses
  // nothing of the run, so it is not reported.
  platform::FlushDirectoryOfSoon(listHost_);
  return Status::kOk;
}

void ListRewrite::Abandon() {
  oldList_.Close();
  if (newList_.IsOpen()) newList_.Close();
  if (inProgress_) {
    platform::DeleteFile(tempHost_);
    inProgress_ = false;
  }
}

}  // namespace common
