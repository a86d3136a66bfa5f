// SPDX-License-Identifier: MIT
// A file that appears whole or not at all: written under a temporary name in the same directory
// (PATH.part) and renamed by Commit. A file neither committed nor closed is removed when the
// object goes. Failures return false with "cannot write PATH: reason", the first failing step's.
#pragma once

#include <cstddef>
#include <cstdio>
#include <string>

class TWholeFile {
 public:
  TWholeFile() = default;
  ~TWholeFile();
  TWholeFile(const TWholeFile&) = delete;
  TWholeFile& operator=(const TWholeFile&) = delete;

  bool Open(const std::string& Path, std::string& Error);
  bool Write(const void* Data, size_t Bytes, std::string& Error);
  // Writes Data over what the file holds at Offset (a header whose sizes are known at the end).
  bool Rewrite(long Offset, const void* Data, size_t Bytes, std::string& Error);
  bool Commit(std::string& Error);

 private:
  bool Failed(int Reason, std::string& Error);
  std::string Path_, Temporary_;
  FILE* File_ = nullptr;
};

// Data as the whole file Path.
bool WriteWholeFile(const std::string& Path, const void* Data, size_t Bytes, std::string& Error);
