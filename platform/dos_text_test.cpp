/*
 * Tests for the DOS text reader, writer and whole-file reader, each run against files in a fresh
 * temporary directory. Files are set up with WriteBytes and checked byte for byte with ReadBytes,
 * so line ends and Ctrl-Z are checked exactly as they stand on disk. ReadPieces drains a reader
 * into a vector, and Printable makes the raw bytes readable in failure messages. The writer tests
 * check Tell after mixes of buffered and direct writes, in-place overwrites after Seek, and how
 * errors surface on a full device.
 */
#include "platform/dos_text.h"

#include <string>
#include <vector>

#include <sys/stat.h>

#include <gtest/gtest.h>

#include "platform/dos_files.h"
#include "platform/test_dir.h"

namespace platform {
namespace {

using testing::ReadBytes;
using testing::TempDir;
using testing::WriteBytes;

// Shows CR and LF as escapes and every other control byte or byte from 0x7F up as \xNN. Output
// over 120 characters keeps only its first 60 and last 40 around "...", so the 300- and 600-byte
// cases stay short.
std::string Printable(const std::string& bytes) {
  std::string shown;
  for (const char c : bytes) {
    if (c == '\r') {
      shown += "\\r";
    } else if (c == '\n') {
      shown += "\\n";
    } else if (static_cast<unsigned char>(c) < 0x20 || static_cast<unsigned char>(c) >= 0x7F) {
      char hex[8];
      std::snprintf(hex, sizeof hex, "\\x%02X", static_cast<unsigned char>(c));
      shown += hex;
    } else {
      shown += c;
    }
  }
  return shown.size() > 120 ? shown.substr(0, 60) + "..." + shown.substr(shown.size() - 40) : shown;
}

// ReadLine returns false both at the end of the data and on an error, so failed() is checked after
// the loop to tell the two apart.
std::vector<std::string> ReadPieces(const HostPath& path) {
  DosTextReader reader;
  EXPECT_TRUE(reader.Open(path)) << reader.errorText();
  std::vector<std::string> pieces;
  std::string piece;
  while (reader.ReadLine(piece)) pieces.push_back(piece);
  EXPECT_FALSE(reader.failed()) << reader.errorText();
  return pieces;
}

class DosTextTest : public ::testing::Test {
 protected:
  HostPath Host(const std::string& name) const { return HostPath{dir / name}; }
  TempDir dir;
};

TEST_F(DosTextTest, ReaderDropsCrStopsAtCtrlZAndCutsPiecesOf255) {
  const std::string x255(255, 'x');
  struct Case {
    std::string bytes;
    std::vector<std::string> pieces;
  };
  // Worked case: 200 x, 100 CR, 55 x, CR LF. The first pass takes 255 raw bytes (200 x and 55 CRs)
  // and keeps 200 characters. Passes of 55 and then 45 bytes fill the piece to 255. The CR LF that
  // remains becomes a lone "\n". A lone "\r" leaves an empty line at the end of the file, so it
  // yields no piece.
  const Case cases[] = {
      {"", {}},
      {"one\r\ntwo\r\n", {"one\n", "two\n"}},
      {"one\ntwo\n", {"one\n", "two\n"}},
      {"one\r\ntwo", {"one\n", "two"}},                       // last line without a line end
      {"\r\n\r\n", {"\n", "\n"}},
      {"a\rb\r\r\nc\r", {"ab\n", "c"}},                       // every CR goes, wherever it stands
      {"\r", {}},
      {"one\r\n\x1Atwo\r\n", {"one\n"}},                      // Ctrl-Z ends the data
      {"one\x1A\r\n", {"one"}},
      {"\x1A", {}},
      {"\xFF\xB3 \x01\t\r\n", {"\xFF\xB3 \x01\t\n"}},          // other bytes untouched
      {std::string("a\0b\r\n", 5), {std::string("a\0b\n", 4)}},
      {std::string(300, 'x') + "\r\n", {x255, std::string(45, 'x') + "\n"}},
      {x255 + "\r\n", {x255, "\n"}},                          // exactly 255: the line end comes alone
      {std::string(254, 'x') + "\r\n", {std::string(254, 'x') + "\n"}},
      {std::string(600, 'x') + "\n", {x255, x255, std::string(90, 'x') + "\n"}},
      {x255, {x255}},
      {std::string(200, 'x') + std::string(100, '\r') + std::string(55, 'x') + "\r\n", {x255, "\n"}},
      {std::string(260, 'x') + "\x1A" + "more", {x255, "xxxxx"}},
  };
  for (const Case& c : cases) {
    WriteBytes(dir / "list.bbs", c.bytes);
    EXPECT_EQ(ReadPieces(Host("list.bbs")), c.pieces) << Printable(c.bytes);
  }
}

TEST_F(DosTextTest, ReaderCarriesLinesAcrossItsBuffer) {
  std::string bytes;
  std::vector<std::string> expected;
  // 40000 lines make the file longer than three 128 KiB read buffers, so some lines must be joined
  // across a refill. The assert below checks that size.
  for (int i = 0; i < 40000; ++i) {
    const std::string line = "FILE" + std::to_string(i) + ".ZIP   a description of some length " + std::to_string(i * 7);
    bytes += line + "\r\n";
    expected.push_back(line + "\n");
  }
  ASSERT_GT(bytes.size(), 3u * 128 * 1024);
  WriteBytes(dir / "big.bbs", bytes);
  EXPECT_EQ(ReadPieces(Host("big.bbs")), expected);
}

TEST_F(DosTextTest, ReaderRewindsAndReportsWhatItCannotOpen) {
  WriteBytes(dir / "list.bbs", "one\r\ntwo\r\n");
  DosTextReader reader;
  ASSERT_TRUE(reader.Open(Host("list.bbs")));
  std::string line;
  ASSERT_TRUE(reader.ReadLine(line));
  ASSERT_TRUE(reader.ReadLine(line));
  EXPECT_FALSE(reader.ReadLine(line));
  // Rewind also clears the ended flag set by the failed third read; without that, reading would
  // not start again.
  ASSERT_TRUE(reader.Rewind());
  ASSERT_TRUE(reader.ReadLine(line));
  EXPECT_EQ(line, "one\n");
  reader.Close();
  EXPECT_FALSE(reader.IsOpen());

  DosTextReader missing;
  EXPECT_FALSE(missing.Open(Host("none.bbs")));
  EXPECT_FALSE(missing.IsOpen());
  EXPECT_EQ(missing.errorText(), "No such file or directory");
  EXPECT_FALSE(missing.ReadLine(line));

  // open with O_RDONLY succeeds on a directory, and only the read fails, with EISDIR.
  DosTextReader directory;
  ASSERT_TRUE(directory.Open(HostPath{dir.path()}));  // opening works, reading does not
  EXPECT_FALSE(directory.ReadLine(line));
  EXPECT_TRUE(directory.failed());
  EXPECT_EQ(directory.errorText(), "Is a directory");
}

TEST_F(DosTextTest, WriterTurnsLineEndsIntoCrLf) {
  DosTextWriter writer;
  ASSERT_TRUE(writer.Open(Host("out.txt"), DosTextWriter::Mode::kCreate));
  writer.Write("one\ntwo\n\n");
  writer.Write("three");
  writer.WriteRaw("\xFF\n\r");
  writer.Write("\n");
  // 22 = "one\r\ntwo\r\n\r\n" (12) + "three" (5) + the three raw bytes, left unconverted (3) +
  // "\r\n" (2).
  EXPECT_EQ(writer.Tell(), 22u);
  ASSERT_TRUE(writer.Close());
  EXPECT_FALSE(writer.IsOpen());
  EXPECT_EQ(ReadBytes(dir / "out.txt"), "one\r\ntwo\r\n\r\nthree\xFF\n\r\r\n");
}

TEST_F(DosTextTest, CreateTruncatesAndAppendAppends) {
  WriteBytes(dir / "log.err", "old line\r\n");
  {
    DosTextWriter writer;
    ASSERT_TRUE(writer.Open(Host("log.err"), DosTextWriter::Mode::kAppend));
    // Append mode starts Tell at the file's size, here the 10 bytes of "old line\r\n".
    EXPECT_EQ(writer.Tell(), 10u);
    writer.Write("new line\n");
    ASSERT_TRUE(writer.Close());
  }
  EXPECT_EQ(ReadBytes(dir / "log.err"), "old line\r\nnew line\r\n");
  {
    DosTextWriter writer;
    ASSERT_TRUE(writer.Open(Host("log.err"), DosTextWriter::Mode::kCreate));
    EXPECT_EQ(writer.Tell(), 0u);
    writer.Write("fresh\n");
    ASSERT_TRUE(writer.Close());
  }
  EXPECT_EQ(ReadBytes(dir / "log.err"), "fresh\r\n");
  {
    DosTextWriter writer;
    // Append mode on a missing file creates it, because O_CREAT is always passed.
    ASSERT_TRUE(writer.Open(Host("new.err"), DosTextWriter::Mode::kAppend));
    writer.Write("first\n");
    ASSERT_TRUE(writer.Close());
  }
  EXPECT_EQ(ReadBytes(dir / "new.err"), "first\r\n");
}

TEST_F(DosTextTest, HeaderRoomIsReservedAndOverwrittenInPlace) {
  const std::string blanks(78, ' ');
  DosTextWriter writer;
  ASSERT_TRUE(writer.Open(Host("files.bbs"), DosTextWriter::Mode::kCreate));
  writer.Write("kept from before\n");
  const std::uint64_t headerAt = writer.Tell();
  // 18 = "kept from before" (16) plus CR LF.
  EXPECT_EQ(headerAt, 18u);
  for (int i = 0; i < 3; ++i) writer.Write(blanks + "\n");
  writer.Write(" ");
  // Three 78-blank lines of 80 bytes each, plus one blank, reserve 241 bytes. The header written
  // after the Seek also takes 241 bytes (80 + 80 + 78 + FF + CR LF), so "A.ZIP" is left whole.
  EXPECT_EQ(writer.Tell(), headerAt + 3 * 80 + 1);
  writer.Write("A.ZIP  first file\n");
  // Seek first flushes the buffer, so the reserved blanks reach the file before the offset moves
  // back over them.
  ASSERT_TRUE(writer.Seek(headerAt));
  EXPECT_EQ(writer.Tell(), headerAt);
  writer.Write(std::string(78, '1') + "\n");
  writer.Write(std::string(78, '2') + "\n");
  writer.Write(std::string(78, '3'));
  writer.WriteRaw("\xFF");
  writer.Write("\n");
  EXPECT_EQ(writer.Tell(), headerAt + 3 * 80 + 1);
  ASSERT_TRUE(writer.SeekEnd());
  writer.Write("B.ZIP  second file\n");
  ASSERT_TRUE(writer.Sync());
  ASSERT_TRUE(writer.Close());
  EXPECT_EQ(ReadBytes(dir / "files.bbs"), "kept from before\r\n" + std::string(78, '1') + "\r\n" +
                                              std::string(78, '2') + "\r\n" + std::string(78, '3') +
                                              "\xFF\r\nA.ZIP  first file\r\nB.ZIP  second file\r\n");
}

TEST_F(DosTextTest, BigWritesReachTheDiskWhole) {
  std::string expected;
  DosTextWriter writer;
  ASSERT_TRUE(writer.Open(Host("master.lst"), DosTextWriter::Mode::kCreate));
  // The 300000-byte block is larger than the 128 KiB write buffer. Put first fills whatever room
  // the buffer has left, then sends the rest straight to the file. Tell must match after both
  // kinds of write.
  const std::string block(300000, 'b');
  for (int i = 0; i < 5; ++i) {
    const std::string text = std::to_string(i) + "\n" + block + "\n" + std::string(1000, 'c');
    writer.Write(text);
    expected += std::to_string(i) + "\r\n" + block + "\r\n" + std::string(1000, 'c');
    writer.WriteRaw(block);
    expected += block;
    EXPECT_EQ(writer.Tell(), expected.size());
  }
  ASSERT_TRUE(writer.Close());
  // EXPECT_TRUE on == rather than EXPECT_EQ, so a failure does not print two strings of several
  // megabytes.
  EXPECT_TRUE(ReadBytes(dir / "master.lst") == expected);
}

TEST_F(DosTextTest, AFullDiskIsReportedNeverSwallowed) {
  {
    // Every write to /dev/full fails with ENOSPC.
    DosTextWriter writer;  // small text: still in the buffer, so Close must tell
    ASSERT_TRUE(writer.Open(HostPath{"/dev/full"}, DosTextWriter::Mode::kCreate));
    writer.Write("one line\n");
    EXPECT_FALSE(writer.Close());
    EXPECT_TRUE(writer.failed());
    EXPECT_EQ(writer.errorText(), "No space left on device");
  }
  {
    // A megabyte Put into an empty buffer goes straight to write, so the failure shows at once.
    // Every later call keeps the first error and returns false.
    DosTextWriter writer;  // more than the buffer: Write already tells
    ASSERT_TRUE(writer.Open(HostPath{"/dev/full"}, DosTextWriter::Mode::kAppend));
    writer.Write(std::string(1024 * 1024, 'x'));
    EXPECT_TRUE(writer.failed());
    EXPECT_EQ(writer.errorText(), "No space left on device");
    writer.Write("later\n");
    EXPECT_FALSE(writer.Seek(0));
    EXPECT_FALSE(writer.Sync());
    EXPECT_FALSE(writer.Close());
    EXPECT_EQ(writer.errorText(), "No space left on device");
  }
  {
    DosTextWriter writer;
    ASSERT_TRUE(writer.Open(HostPath{"/dev/full"}, DosTextWriter::Mode::kCreate));
    writer.Write("one line\n");
    // Sync flushes the buffer before fsync, so the buffered line fails there.
    EXPECT_FALSE(writer.Sync());
    EXPECT_EQ(writer.errorText(), "No space left on device");
  }
}

TEST_F(DosTextTest, WriterOpenFailuresAndNewFileModes) {
  DosTextWriter writer;
  // The missing directory makes open fail with ENOENT. Write is then ignored, and Close returns
  // false because failed stays set.
  EXPECT_FALSE(writer.Open(Host("nodir/out.txt"), DosTextWriter::Mode::kCreate));
  EXPECT_TRUE(writer.failed());
  EXPECT_EQ(writer.errorText(), "No such file or directory");
  writer.Write("ignored\n");
  EXPECT_FALSE(writer.Close());

  WriteBytes(dir / "files.bbs", "list");
  ASSERT_EQ(chmod((dir / "files.bbs").c_str(), 0640), 0);
  const HostPath from = Host("files.bbs");
  // Open resets the writer's state, which clears the earlier failure. The new file gets exactly
  // 0640 from fchmod, whatever the umask.
  ASSERT_TRUE(writer.Open(Host("files.$$$"), DosTextWriter::Mode::kCreate, &from));
  EXPECT_FALSE(writer.failed());  // a new Open starts clean
  ASSERT_TRUE(writer.Close());
  struct stat st {};
  ASSERT_EQ(stat((dir / "files.$$$").c_str(), &st), 0);
  EXPECT_EQ(st.st_mode & 07777, 0640u);

  // An existing file keeps its own mode.
  WriteBytes(dir / "other.txt", "x");
  ASSERT_EQ(chmod((dir / "other.txt").c_str(), 0604), 0);
  // files.$$$ was created, so the O_EXCL open succeeded and the mode was copied. other.txt already
  // exists, so the O_EXCL open fails and permissionsFrom is never consulted.
  ASSERT_TRUE(writer.Open(Host("other.txt"), DosTextWriter::Mode::kCreate, &from));
  ASSERT_TRUE(writer.Close());
  ASSERT_EQ(stat((dir / "other.txt").c_str(), &st), 0);
  EXPECT_EQ(st.st_mode & 07777, 0604u);
}

TEST_F(DosTextTest, ReadBinaryFileTakesEveryByte) {
  // Ctrl-Z, CR, LF and NUL must come back untouched. The 200000 bytes take several 64 KiB reads.
  const std::string bytes = std::string("\x1A\r\n\0\xFF", 5) + std::string(200000, 'r');
  WriteBytes(dir / "FILES.RA", bytes);
  EXPECT_EQ(ReadBinaryFile(Host("FILES.RA")), bytes);
  WriteBytes(dir / "EMPTY.RA", "");
  // An empty file gives an empty string, not nullopt. A directory gives nullopt through the fstat
  // check.
  EXPECT_EQ(ReadBinaryFile(Host("EMPTY.RA")), std::string());
  EXPECT_FALSE(ReadBinaryFile(Host("NONE.RA")));
  EXPECT_FALSE(ReadBinaryFile(HostPath{dir.path()}));
}

}  // namespace
}  // namespace platform
