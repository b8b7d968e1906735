// Helpers for the setup program's unit tests: a temporary drive C:; the
// screen's cells are read back by platform/test_screen.h.
#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <string_view>

#include "platform/dos_path.h"
#include "platform/test_dir.h"
#include "platform/test_keyboard.h"
#include "platform/test_screen.h"
#include "platform/text_screen.h"

namespace setup::testing {

using platform::testing::BlankAt;
using platform::testing::CellText;
using platform::testing::TextAt;

/// A temporary directory mapped as drive C: for the life of the object.
class TempDrive {
 public:
  TempDrive() : drives_("MAVIK_DRIVES", ("C=" + dir_.path()).c_str()) { platform::ReloadDriveMap(); }
  ~TempDrive() { platform::ReloadDriveMap(); }
  TempDrive(const TempDrive&) = delete;
  TempDrive& operator=(const TempDrive&) = delete;

  /// The host path of a name on the drive ("RA/FILES.RA").
  std::string Host(std::string_view relative) const { return dir_ / relative; }
  void MakeDir(std::string_view relative) const { platform::testing::MakeDirectory(Host(relative)); }
  void Write(std::string_view relative, std::string_view bytes) const {
    platform::testing::WriteBytes(Host(relative), bytes);
  }
  std::string Read(std::string_view relative) const { return platform::testing::ReadBytes(Host(relative)); }
  bool Exists(std::string_view relative) const { return platform::testing::Exists(Host(relative)); }

 private:
  platform::testing::TempDir dir_;
  platform::testing::ScopedEnv drives_;
};

}  // namespace setup::testing
