// MAVIK.CFG as the setup program keeps it: read, written whole and upgraded
// from 2.0, each change a complete file renamed into place.
#include "setup/config_file.h"

#include "platform/dos_files.h"
#include "platform/dos_path.h"
#include "platform/dos_text.h"

namespace setup {

namespace {

constexpr const char* kUnmapped = "the drive is not mapped (see MAVIK_DRIVES)";

// The whole file as text: CRs dropped, nothing after a Ctrl-Z.
FileResult ReadText(std::string_view dosPath, std::string& text) {
  text.clear();
  const auto host = platform::ResolvePath(dosPath);
  if (!host) return {false, kUnmapped};
  platform::DosTextReader reader;
  if (!reader.Open(*host)) return {false, reader.errorText()};
  std::string piece;
  while (reader.ReadLine(piece)) text += piece;
  if (reader.failed()) return {false, reader.errorText()};
  return {};
}

// The next line of `text` from `pos`, without its line feed; false at the end.
bool NextLine(std::string_view text, std::size_t& pos, std::string& line, bool* ended = nullptr) {
  if (pos >= text.size()) return false;
  const std::size_t end = text.find('\n', pos);
  if (end == std::string_view::npos) {
    line.assign(text.substr(pos));
    pos = text.size();
    if (ended) *ended = false;
  } else {
    line.assign(text.substr(pos, end - pos));
    pos = end + 1;
    if (ended) *ended = true;
  }
  return true;
}

std::string HostDirectoryPart(const std::string& native) {
  const std::size_t slash = native.rfind('/');
  return slash == std::string::npos ? std::string() : native.substr(0, slash + 1);
}

// Deletes the temporary file unless the rename took it.
class TemporaryFile {
 public:
  explicit TemporaryFile(platform::HostPath path) : path_(std::move(path)) {}
  ~TemporaryFile() {
    if (!committed_) platform::DeleteFile(path_);
  }
  TemporaryFile(const TemporaryFile&) = delete;
  TemporaryFile& operator=(const TemporaryFile&) = delete;
  const platform::HostPath& path() const { return path_; }
  void Committed() { committed_ = true; }

 private:
  platform::HostPath path_;
  bool committed_ = false;
};

}  // namespace

FileResult ReadFirstLine(std::string_view configPath, FirstLine& first) {
  first = FirstLine{};
  const auto host = platform::ResolvePath(configPath);
  if (!host) return {false, kUnmapped};
  platform::DosTextReader reader;
  if (!reader.Open(*host)) return {false, reader.errorText()};
  std::string piece;
  while (reader.ReadLine(piece)) {
    first.exists = true;
    if (!piece.empty() && piece.back() == '\n') {
      piece.pop_back();
      first.text += piece;
      first.lineEnded = true;
      break;
    }
    first.text += piece;
  }
  if (reader.failed()) return {false, reader.errorText()};
  return {};
}

FileResult ReadSettings(std::string_view configPath, Settings& settings) {
  settings = Settings{};
  std::string text;
  const FileResult read = ReadText(configPath, text);
  if (!read.ok) return read;
  std::size_t pos = 0;
  for (std::string& value : settings.lines) {
    if (!NextLine(text, pos, value)) break;
  }
  return {};
}

std::string ConfigFileBytes(const Settings& settings) {
  std::string bytes;
  for (int number = 1; number <= kSettingCount; ++number) {
    bytes += number == line::kVersion ? std::string(kCurrentVersion) : settings.Line(number);
    bytes += "\r\n";
  }
  return bytes;
}

FileResult WriteSettings(std::string_view configPath, const Settings& settings) {
  return ReplaceFileWhole(configPath, ConfigFileBytes(settings));
}

std::string UpgradedConfigBytes(std::string_view oldText) {
  std::string text;
  std::size_t pos = 0;
  std::string value;
  bool ended = true;
  for (int number = 1; NextLine(oldText, pos, value, &ended); ++number) {
    if (number == line::kVersion) {
      value = kCurrentVersion;
    } else if (number == line::kHeaderStyle) {
      // 2.0 had four header styles; its first two became ASCII.
      if (value == "4") {
        value = "3";
      } else if (value == "3") {
        value = "2";
      } else if (value == "2") {
        value = "1";
      }
    } else if (number == line::kBulletinStyle) {
      if (value == "3") {
        value = "2";
      } else if (value == "2") {
        value = "1";
      }
    }
    text += value;
    // A last line without its line end gets one, so the added line stands on
    // a line of its own.
    text += "\r\n";
  }
  text += "1\r\n";
  return text;
}

FileResult UpgradeConfig(std::string_view configPath) {
  std::string oldText;
  const FileResult read = ReadText(configPath, oldText);
  if (!read.ok) return read;
  return ReplaceFileWhole(configPath, UpgradedConfigBytes(oldText));
}

FileResult ReplaceFileWhole(std::string_view dosPath, std::string_view bytes) {
  const auto host = platform::ResolvePath(dosPath);
  if (!host) return {false, kUnmapped};
  TemporaryFile temporary(platform::HostPath{HostDirectoryPart(host->native) + kTemporaryName});
  // A temporary file left by a run that was killed: a new one takes the old
  // file's mode and owner only when it is created afresh.
  platform::DeleteFile(temporary.path());
  const bool replacing = platform::FileExists(dosPath);
  platform::DosTextWriter writer;
  if (!writer.Open(temporary.path(), platform::DosTextWriter::Mode::kCreate, replacing ? &*host : nullptr)) {
    return {false, writer.errorText()};
  }
  writer.WriteRaw(bytes);
  // The new file must be on the disk before it takes the old one's name.
  const bool synced = writer.Sync();
  if (!writer.Close() || !synced) return {false, writer.errorText()};
  const platform::FsResult renamed = platform::RenameFile(temporary.path(), *host);
  if (!renamed.ok) return {false, renamed.error};
  temporary.Committed();
  return {};
}

FileResult DeleteConfigFile(std::string_view dosPath) {
  const auto host = platform::ResolvePath(dosPath);
  if (!host) return {false, kUnmapped};
  const platform::FsResult deleted = platform::DeleteFile(*host);
  return {deleted.ok, deleted.error};
}

}  // namespace setup
