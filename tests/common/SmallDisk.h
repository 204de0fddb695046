#pragma once
#include <sys/mount.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <string>

#include "common/TempFolder.h"

// A small tmpfs of its own, mounted on a fresh folder and unmounted with it, for faults a real
// disk shows: full, or read-only. Mounting needs root; without it, ok() is false and why() says so.
class SmallDisk {
 public:
  explicit SmallDisk(size_t bytes) : options_("size=" + std::to_string(bytes) + ",mode=0755") {
    if (geteuid() != 0) {
      why_ = "not root: mounting a small tmpfs needs root";
    } else if (folder_.path().empty()) {
      why_ = "no temporary folder";
    } else if (mount("tmpfs", folder_.path().c_str(), "tmpfs", 0, options_.c_str()) != 0) {
      why_ = std::string("cannot mount a tmpfs: ") + std::strerror(errno);
    } else {
      mounted_ = true;
    }
  }
  ~SmallDisk() {
    if (mounted_) umount2(folder_.path().c_str(), MNT_DETACH);
  }
  SmallDisk(const SmallDisk&) = delete;
  SmallDisk& operator=(const SmallDisk&) = delete;

  bool ok() const { return mounted_; }
  const std::string& why() const { return why_; }
  const std::string& path() const { return folder_.path(); }
  std::string File(const std::string& name) const { return folder_.File(name); }

  // Writes a file of zeros until the disk has no room left.
  void Fill(const std::string& name = "filler") const {
    FILE* f = std::fopen(File(name).c_str(), "wb");
    if (!f) return;
    static const char block[4096] = {};
    while (std::fwrite(block, 1, sizeof block, f) == sizeof block) {
    }
    // What is left is smaller than a block.
    while (std::fwrite(block, 1, 1, f) == 1 && std::fflush(f) == 0) {
    }
    std::fclose(f);
  }
  void Free(const std::string& name = "filler") const { std::remove(File(name).c_str()); }
  // Remounts the disk read-only, or writable again; false when it cannot.
  bool SetReadOnly(bool readOnly) const {
    unsigned long flags = MS_REMOUNT | (readOnly ? MS_RDONLY : 0);
    return mount("tmpfs", folder_.path().c_str(), "tmpfs", flags, options_.c_str()) == 0;
  }

 private:
  TempFolder folder_;
  std::string options_;
  std::string why_;
  bool mounted_ = false;
};
