// SPDX-License-Identifier: MIT
// The music tests' fixture: a fresh folder for each test's files, removed with everything in it
// afterwards; and the whole of what a decoder delivers.
#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

#include "music/mp3_decoder.h"

// A fresh folder for each test's files, removed with everything in it afterwards.
class TMusicFolderTest : public testing::Test {
 protected:
  void SetUp() override;
  void TearDown() override;
  std::string Path(const std::string& Name) const { return (Folder_ / Name).string(); }
  void Write(const std::string& Name, const std::string& Bytes) const;
  std::string Read(const std::string& Name) const;

 private:
  std::filesystem::path Folder_;
};

// Every sample frame that the decoder delivers from where it is, read a device buffer at a time.
std::vector<int16_t> DecodeAll(TMp3Decoder& Decoder);
