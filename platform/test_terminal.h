// Helpers for the platform's terminal tests: pipes and pseudo-terminals to
// read what a backend wrote, and standard descriptors swapped for a test.
#pragma once

#include <fcntl.h>
#include <poll.h>
#include <stdlib.h>
#include <sys/ioctl.h>
#include <termios.h>
#include <unistd.h>

#include <cstdio>
#include <string>
#include <string_view>

#include <gtest/gtest.h>

namespace platform::testing {

/// Everything readable from `fd` until its writers are gone or it stays quiet.
inline std::string Drain(int fd) {
  std::string bytes;
  char buffer[4096];
  for (;;) {
    pollfd ready{fd, POLLIN, 0};
    if (poll(&ready, 1, 200) <= 0) break;
    const ssize_t got = read(fd, buffer, sizeof buffer);
    if (got <= 0) break;
    bytes.append(buffer, static_cast<std::size_t>(got));
  }
  return bytes;
}

/// A pipe a backend writes into; Bytes() closes the writing end and reads all.
class Pipe {
 public:
  Pipe() { EXPECT_EQ(pipe(fds_), 0); }
  ~Pipe() {
    CloseWriter();
    CloseReader();
  }
  Pipe(const Pipe&) = delete;
  Pipe& operator=(const Pipe&) = delete;

  int reader() const { return fds_[0]; }
  int writer() const { return fds_[1]; }
  void CloseWriter() {
    if (fds_[1] >= 0) close(fds_[1]);
    fds_[1] = -1;
  }
  void CloseReader() {
    if (fds_[0] >= 0) close(fds_[0]);
    fds_[0] = -1;
  }
  std::string Bytes() {
    CloseWriter();
    return Drain(fds_[0]);
  }

 private:
  int fds_[2] = {-1, -1};
};

/// Puts another descriptor in place of `target` (0 or 1) until destroyed.
class FdSwap {
 public:
  FdSwap(int target, int replacement) : target_(target), saved_(dup(target)) {
    std::fflush(stdout);
    dup2(replacement, target_);
  }
  ~FdSwap() {
    std::fflush(stdout);
    dup2(saved_, target_);
    close(saved_);
  }
  FdSwap(const FdSwap&) = delete;
  FdSwap& operator=(const FdSwap&) = delete;

 private:
  int target_;
  int saved_;
};

/// A pseudo-terminal of a given size. Raw: the bytes read from the master
/// are the bytes written to the slave; else the slave keeps the cooked
/// modes a new terminal has.
class PseudoTerminal {
 public:
  explicit PseudoTerminal(unsigned short rows, unsigned short columns = 80, bool raw = true) {
    master_ = posix_openpt(O_RDWR | O_NOCTTY);
    EXPECT_GE(master_, 0);
    EXPECT_EQ(grantpt(master_), 0);
    EXPECT_EQ(unlockpt(master_), 0);
    slave_ = open(ptsname(master_), O_RDWR | O_NOCTTY);
    EXPECT_GE(slave_, 0);
    if (raw) {
      termios modes{};
      tcgetattr(slave_, &modes);
      cfmakeraw(&modes);
      tcsetattr(slave_, TCSANOW, &modes);
    }
    Resize(rows, columns);
  }
  ~PseudoTerminal() {
    if (slave_ >= 0) close(slave_);
    CloseMaster();
  }
  PseudoTerminal(const PseudoTerminal&) = delete;
  PseudoTerminal& operator=(const PseudoTerminal&) = delete;

  int master() const { return master_; }
  int slave() const { return slave_; }
  std::string Bytes() const { return Drain(master_); }
  /// Types bytes as the user's terminal would send them.
  void Type(std::string_view bytes) const {
    EXPECT_EQ(write(master_, bytes.data(), bytes.size()), static_cast<ssize_t>(bytes.size()));
  }
  void Resize(unsigned short rows, unsigned short columns) const {
    winsize size{};
    size.ws_row = rows;
    size.ws_col = columns;
    ioctl(master_, TIOCSWINSZ, &size);
  }
  /// The terminal goes away: the slave's reader sees a hangup.
  void CloseMaster() {
    if (master_ >= 0) close(master_);
    master_ = -1;
  }

 private:
  int master_ = -1;
  int slave_ = -1;
};

}  // namespace platform::testing
