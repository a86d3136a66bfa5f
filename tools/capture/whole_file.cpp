// SPDX-License-Identifier: MIT
#include "tools/capture/whole_file.h"

#include <cerrno>
#include <cstring>

// Output is built under a partial name beside its target and moved into place by a rename. In
// TWholeFile, Open creates that file, a failing Write or Rewrite goes through Failed, which closes
// and removes it, and Commit closes the stream before renaming. TPartialFile's Pending_ records
// whether the partial name still has to be removed, so its destructor does nothing after a Commit
// or Discard.
TPathParts SplitPath(const std::string& Path) {
  const size_t Slash = Path.rfind('/');
  if (Slash == std::string::npos) return {std::string(), Path};
  return {Path.substr(0, Slash + 1), Path.substr(Slash + 1)};
}

bool ProbeWritable(const std::string& Directory, std::string& Error) {
  // A directory that already ends in a slash gives "out//.velkor-capture-probe", which POSIX
  // resolves like a single slash.
  const std::string Probe = Directory + "/.velkor-capture-probe";
  FILE* File = std::fopen(Probe.c_str(), "wb");
  if (!File) {
    Error = "cannot write into " + Directory + ": " + std::strerror(errno);
    return false;
  }
  std::fclose(File);
  std::remove(Probe.c_str());
  return true;
}

std::string PartialPath(const std::string& Path) {
  // Hidden, and named for us: a listing, a reader's pattern (*.png) or another program's partial
  // files (NAME.part) never meet it.
  const TPathParts Parts = SplitPath(Path);
  return Parts.Directory + "." + Parts.Name + ".velkor-partial";
}

TPartialFile::TPartialFile(const std::string& Path) : Path_(Path), Partial_(PartialPath(Path)) {}

TPartialFile::~TPartialFile() { Discard(); }

bool TPartialFile::Commit(std::string& Error) {
  if (std::rename(Partial_.c_str(), Path_.c_str()) == 0) {
    Pending_ = false;
    return true;
  }
  // The message is built before Discard, whose remove could overwrite errno.
  Error = "cannot write " + Path_ + ": " + std::strerror(errno);
  Discard();
  return false;
}

void TPartialFile::Discard() {
  if (Pending_) std::remove(Partial_.c_str());
  Pending_ = false;
}

TWholeFile::~TWholeFile() {
  // Closed before the partial file goes.
  if (File_) std::fclose(File_);
}

bool TWholeFile::Open(const std::string& Path, std::string& Error) {
  Partial_.emplace(Path);
  File_ = std::fopen(Partial_->Partial().c_str(), "wb");
  if (File_) return true;
  // Named as the user gave it: the partial name is ours.
  Error = "cannot write " + Path + ": " + std::strerror(errno);
  return false;
}

bool TWholeFile::Failed(int Reason, std::string& Error) {
  // Reason is a copy of errno taken by the caller, so the fclose below cannot change it; 0 leaves
  // the reason out.
  Error = "cannot write " + Partial_->Path() + (Reason != 0 ? std::string(": ") + std::strerror(Reason) : "");
  if (File_) std::fclose(File_);
  File_ = nullptr;
  Partial_->Discard();
  return false;
}

bool TWholeFile::Write(const void* Data, size_t Bytes, std::string& Error) {
  if (std::fwrite(Data, 1, Bytes, File_) == Bytes) return true;
  return Failed(errno, Error);
}

// The position stays after the rewritten bytes, so a later Write continues from there, not from
// the file's end.
bool TWholeFile::Rewrite(long Offset, const void* Data, size_t Bytes, std::string& Error) {
  if (std::fseek(File_, Offset, SEEK_SET) != 0) return Failed(errno, Error);
  return Write(Data, Bytes, Error);
}

bool TWholeFile::Commit(std::string& Error) {
  // A full disk shows at the write or at the close, whichever flushes.
  FILE* File = File_;
  // Cleared before the close, so that neither Failed nor the destructor closes the stream a second
  // time.
  File_ = nullptr;
  if (std::fclose(File) != 0) return Failed(errno, Error);
  return Partial_->Commit(Error);
}

bool WriteWholeFile(const std::string& Path, const void* Data, size_t Bytes, std::string& Error) {
  TWholeFile File;
  // The chain stops at the first failure, and File's destructor then removes what is left of the
  // partial file.
  return File.Open(Path, Error) && File.Write(Data, Bytes, Error) && File.Commit(Error);
}
