// SPDX-License-Identifier: MIT
#include "tools/capture/whole_file.h"

#include <cerrno>
#include <cstring>

TWholeFile::~TWholeFile() {
  if (!File_) return;
  std::fclose(File_);
  std::remove(Temporary_.c_str());
}

bool TWholeFile::Open(const std::string& Path, std::string& Error) {
  Path_ = Path;
  Temporary_ = Path + ".part";
  File_ = std::fopen(Temporary_.c_str(), "wb");
  if (File_) return true;
  // Named as the user gave it: the temporary name is ours.
  Error = "cannot write " + Path + ": " + std::strerror(errno);
  return false;
}

bool TWholeFile::Failed(int Reason, std::string& Error) {
  Error = "cannot write " + Path_ + (Reason != 0 ? std::string(": ") + std::strerror(Reason) : "");
  if (File_) std::fclose(File_);
  File_ = nullptr;
  std::remove(Temporary_.c_str());
  return false;
}

bool TWholeFile::Write(const void* Data, size_t Bytes, std::string& Error) {
  if (std::fwrite(Data, 1, Bytes, File_) == Bytes) return true;
  return Failed(errno, Error);
}

bool TWholeFile::Rewrite(long Offset, const void* Data, size_t Bytes, std::string& Error) {
  if (std::fseek(File_, Offset, SEEK_SET) != 0) return Failed(errno, Error);
  return Write(Data, Bytes, Error);
}

bool TWholeFile::Commit(std::string& Error) {
  // A full disk shows at the write or at the close, whichever flushes.
  FILE* File = File_;
  File_ = nullptr;
  if (std::fclose(File) != 0 || std::rename(Temporary_.c_str(), Path_.c_str()) != 0) return Failed(errno, Error);
  return true;
}

bool WriteWholeFile(const std::string& Path, const void* Data, size_t Bytes, std::string& Error) {
  TWholeFile File;
  return File.Open(Path, Error) && File.Write(Data, Bytes, Error) && File.Commit(Error);
}
