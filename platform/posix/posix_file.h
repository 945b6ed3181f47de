// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// What the POSIX files of this layer share; included by them alone.

#include "platform/file_status.h"
#include "platform/system_error.h"

#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <string>

namespace tavorin::platform::posix {

// Closes the descriptor it holds when it goes.
class Descriptor final {
 public:
  explicit Descriptor(int fd) : m_fd(fd) {}
  Descriptor(const Descriptor&) = delete;
  Descriptor& operator=(const Descriptor&) = delete;
  ~Descriptor() {
    if (m_fd >= 0) close(m_fd);
  }
  int get() const { return m_fd; }
  bool Valid() const { return m_fd >= 0; }
  // Closes now: a late write error of the file system shows here.
  bool Close() {
    const int fd = m_fd;
    m_fd = -1;
    return close(fd) == 0;
  }

 private:
  int m_fd = -1;
};

inline Failure LastFailure() { return {ErrorReason(errno)}; }

// Why a file of this kind cannot hold a chart or a picture, or empty for a regular file.
std::string NotRegularReason(mode_t mode);

FileStatus StatusFrom(const struct stat& status);

}  // namespace tavorin::platform::posix
