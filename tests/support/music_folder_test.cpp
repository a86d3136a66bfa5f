// SPDX-License-Identifier: MIT
#include "tests/support/music_folder_test.h"

#include <unistd.h>

#include <fstream>
#include <iterator>

// Keeps a test's files in a folder that lives from SetUp to TearDown, and collects a decoder's
// output in one vector.
void TMusicFolderTest::SetUp() {
  const auto* Info = testing::UnitTest::GetInstance()->current_test_info();
  // The process id keeps simultaneous test runs apart.
  Folder_ = std::filesystem::temp_directory_path() /
            ("velkor-" + std::string(Info->name()) + "-" + std::to_string(::getpid()));
  std::filesystem::create_directories(Folder_);
}

void TMusicFolderTest::TearDown() { std::filesystem::remove_all(Folder_); }

void TMusicFolderTest::Write(const std::string& Name, const std::string& Bytes) const {
  // The temporary stream closes with this statement, so a later Read sees the bytes.
  std::ofstream(Path(Name), std::ios::binary) << Bytes;
}

std::string TMusicFolderTest::Read(const std::string& Name) const {
  std::ifstream File(Path(Name), std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(File), std::istreambuf_iterator<char>());
}

std::vector<int16_t> DecodeAll(TMp3Decoder& Decoder) {
  std::vector<int16_t> Samples;
  std::vector<int16_t> Block(size_t{4096} * MusicChannels);
  // Got counts frames: 100 stereo frames append 200 samples; 0 or less ends the loop.
  for (int64_t Got; (Got = Decoder.Read(Block.data(), 4096)) > 0;)
    Samples.insert(Samples.end(), Block.begin(), Block.begin() + Got * MusicChannels);
  return Samples;
}
