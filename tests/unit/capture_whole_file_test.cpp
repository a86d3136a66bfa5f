// SPDX-License-Identifier: MIT
#include "tools/capture/whole_file.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <set>
#include <string>

#include "tests/support/music_folder_test.h"

namespace {

using CaptureWholeFile = TMusicFolderTest;

// Every name in the folder, hidden ones too.
std::set<std::string> Names(const std::string& Folder) {
  // A directory_iterator gives no fixed order, so the set makes the comparisons independent of it.
  // It does not descend: a folder counts as one name, whatever it holds.
  std::set<std::string> Found;
  for (const auto& Entry : std::filesystem::directory_iterator(Folder)) Found.insert(Entry.path().filename());
  return Found;
}

}  // namespace

TEST(CapturePartialFile, IsHiddenBesideItsFile) {
  const struct {
    const char* Path;
    const char* Partial;
  } Cases[] = {
      {"demo.mp4", ".demo.mp4.velkor-partial"},
      {"out/frame_0000001.png", "out/.frame_0000001.png.velkor-partial"},
      {"/tmp/a.b/sound.wav", "/tmp/a.b/.sound.wav.velkor-partial"},  // the last slash, not a dot, ends the folder
      {"./v", "./.v.velkor-partial"},
  };
  for (const auto& C : Cases) EXPECT_EQ(PartialPath(C.Path), C.Partial);
}

TEST_F(CaptureWholeFile, AppearsAtItsNameOnlyWhenCommitted) {
  const std::string Folder = Path("");
  {
    TWholeFile File;
    std::string Error;
    ASSERT_TRUE(File.Open(Path("a.wav"), Error)) << Error;
    ASSERT_TRUE(File.Write("abcdef", 6, Error)) << Error;
    // Overwrites two bytes from offset 1 and leaves the length at 6: "abcdef" becomes "aXYdef".
    ASSERT_TRUE(File.Rewrite(1, "XY", 2, Error)) << Error;
    // All the bytes are written by now, yet only the hidden name may exist until Commit renames
    // it.
    EXPECT_EQ(Names(Folder), std::set<std::string>{".a.wav.velkor-partial"});
    ASSERT_TRUE(File.Commit(Error)) << Error;
  }
  EXPECT_EQ(Names(Folder), std::set<std::string>{"a.wav"});
  EXPECT_EQ(Read("a.wav"), "aXYdef");

  // Given up on the way (Ctrl-C while the sound is written): nothing is left.
  {
    // No Commit follows, so leaving the scope has to remove the partial file, while the a.wav
    // committed above must stay.
    TWholeFile File;
    std::string Error;
    ASSERT_TRUE(File.Open(Path("b.wav"), Error)) << Error;
    ASSERT_TRUE(File.Write("abc", 3, Error)) << Error;
  }
  EXPECT_EQ(Names(Folder), std::set<std::string>{"a.wav"});
}

TEST_F(CaptureWholeFile, AFileWrittenByAnotherProcessIsRenamedOrRemoved) {
  const std::string Folder = Path("");
  {
    TPartialFile Kept(Path("kept.mkv")), Given(Path("given.mkv")), Dropped(Path("dropped.mkv"));
    // The test plays the other process here: it creates the three empty files under their partial
    // names, because TPartialFile is only given the final paths.
    for (const TPartialFile* File : {&Kept, &Given, &Dropped}) std::fclose(std::fopen(File->Partial().c_str(), "wb"));
    std::string Error;
    ASSERT_TRUE(Kept.Commit(Error)) << Error;
    Given.Discard();
    // Discard has removed its file at once, while Dropped, neither committed nor discarded, keeps
    // its own until its destructor runs at the end of this scope.
    EXPECT_EQ(Names(Folder), (std::set<std::string>{"kept.mkv", ".dropped.mkv.velkor-partial"}));
  }
  // Kept's destructor has run as well and must leave the renamed file alone.
  EXPECT_EQ(Names(Folder), std::set<std::string>{"kept.mkv"});
}

TEST_F(CaptureWholeFile, AFailureIsNamedAsTheUserGaveThePathAndLeavesNothing) {
  const std::string Folder = Path("");
  std::filesystem::create_directories(Path("taken/inside"));
  const struct {
    std::string Path;
    const char* Reason;
  } Cases[] = {
      {Path("missing/a.png"), "No such file or directory"},  // at the open
      {Path("taken"), "Is a directory"},                     // at the rename, over a folder that is not empty
  };
  for (const auto& C : Cases) {
    std::string Error;
    EXPECT_FALSE(WriteWholeFile(C.Path, "x", 1, Error));
    // The message holds the path as passed in, not the hidden partial name that the work is done
    // under.
    EXPECT_EQ(Error, "cannot write " + C.Path + ": " + C.Reason);
    // The folder made above is the only entry after either failure, so the partial file of the
    // failed rename must be gone too.
    EXPECT_EQ(Names(Folder), std::set<std::string>{"taken"}) << C.Path;
  }
}
