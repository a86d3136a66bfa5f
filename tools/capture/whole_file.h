// SPDX-License-Identifier: MIT
// Files that appear at their name whole or not at all: each is written under a hidden name beside
// it (DIR/.NAME.velkor-partial, so that the rename stays in one file system) and renamed when
// complete; one not committed is removed when its owner goes (a failure, Ctrl-C), though a process
// killed outright leaves it. Failures return false with "cannot write PATH: reason", the first
// failing step's.
#pragma once

#include <cstddef>
#include <cstdio>
#include <optional>
#include <string>

// A path as its directory, with the slash (empty for a bare name), and the name after it.
struct TPathParts {
  std::string Directory, Name;
};
TPathParts SplitPath(const std::string& Path);

// Whether a file can be made in Directory (one is made and removed); false with the reason.
bool ProbeWritable(const std::string& Directory, std::string& Error);

// The name Path is written under until it is whole.
std::string PartialPath(const std::string& Path);

// Path's partial file, for whoever writes it: this program or a child (ffmpeg).
class TPartialFile {
 public:
  explicit TPartialFile(const std::string& Path);
  ~TPartialFile();
  TPartialFile(const TPartialFile&) = delete;
  TPartialFile& operator=(const TPartialFile&) = delete;

  const std::string& Path() const { return Path_; }
  const std::string& Partial() const { return Partial_; }
  // Renamed to its path; the partial file is removed when that fails. Its writer must be done.
  bool Commit(std::string& Error);
  // Removed now (its writer is done), not at the end.
  void Discard();

 private:
  std::string Path_, Partial_;
  bool Pending_ = true;
};

// A partial file this program writes itself.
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
  std::optional<TPartialFile> Partial_;
  FILE* File_ = nullptr;
};

// Data as the whole file Path.
bool WriteWholeFile(const std::string& Path, const void* Data, size_t Bytes, std::string& Error);
