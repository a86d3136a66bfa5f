// SPDX-License-Identifier: MIT
#include "tools/capture/ffmpeg_process.h"

#include <fcntl.h>
#include <spawn.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <csignal>
#include <cstddef>
#include <cstdlib>
#include <cstring>
#include <deque>
#include <fstream>
#include <iterator>
#include <sstream>

// Runs ffmpeg as a child process. Start ties its standard input, and descriptor 3 for sound when
// asked, to pipes that this process writes, and sends what it prints to a temporary file. Finish
// closes the pipes and waits for the end; the messages can be read from the file until the
// destructor removes it. Start does not search for the executable, which is what FindOnPath is
// for.
extern char** environ;

std::optional<std::string> FindOnPath(const std::string& Name) {
  const char* Path = std::getenv("PATH");
  std::stringstream Entries(Path ? Path : "");
  std::string Directory;
  while (std::getline(Entries, Directory, ':')) {
    // An empty entry, as in /usr/bin::/bin, stands for the current directory.
    const std::string Candidate = (Directory.empty() ? "." : Directory) + "/" + Name;
    struct stat Info {};
    if (stat(Candidate.c_str(), &Info) == 0 && S_ISREG(Info.st_mode) && access(Candidate.c_str(), X_OK) == 0)
      return Candidate;
  }
  return std::nullopt;
}

namespace {

bool WriteAll(int Output, const char* Next, size_t Bytes) {
  while (Bytes > 0) {
    // A pipe may take fewer bytes than offered, so the loop goes on from where the write stopped.
    const ssize_t Written = write(Output, Next, Bytes);
    if (Written < 0 && errno == EINTR) continue;
    if (Written <= 0) return false;
    Next += Written;
    Bytes -= static_cast<size_t>(Written);
  }
  return true;
}

}  // namespace

TFfmpegProcess::~TFfmpegProcess() {
  std::string Ignored;
  if (Child_ > 0) Finish(Ignored);
  if (!MessagesPath_.empty()) unlink(MessagesPath_.c_str());
}

bool TFfmpegProcess::Start(const std::string& Executable, const std::vector<std::string>& Arguments, bool SoundInput,
                           std::string& Error) {
  char Template[] = "/tmp/velkor-ffmpeg-XXXXXX";
  const int Messages = mkstemp(Template);
  if (Messages < 0) {
    Error = std::string("cannot create a temporary file: ") + std::strerror(errno);
    return false;
  }
  MessagesPath_ = Template;
  int Pipe[2], Sound[2] = {-1, -1};
  // Close-on-exec keeps the write ends out of the child. If ffmpeg held the write end of its own
  // input, it would never see the end of that input; the dup2 copies below do not carry the flag.
  if (pipe2(Pipe, O_CLOEXEC) != 0 || (SoundInput && pipe2(Sound, O_CLOEXEC) != 0)) {
    close(Messages);
    Error = std::string("cannot create a pipe: ") + std::strerror(errno);
    return false;
  }
  std::vector<char*> Argv;
  Argv.push_back(const_cast<char*>(Executable.c_str()));
  for (const auto& Argument : Arguments) Argv.push_back(const_cast<char*>(Argument.c_str()));
  Argv.push_back(nullptr);

  posix_spawn_file_actions_t Actions;
  posix_spawn_file_actions_init(&Actions);
  posix_spawn_file_actions_adddup2(&Actions, Pipe[0], STDIN_FILENO);
  posix_spawn_file_actions_adddup2(&Actions, Messages, STDOUT_FILENO);
  posix_spawn_file_actions_adddup2(&Actions, Messages, STDERR_FILENO);
  if (SoundInput) posix_spawn_file_actions_adddup2(&Actions, Sound[0], 3);
  posix_spawnattr_t Attributes;
  posix_spawnattr_init(&Attributes);
  // A process group of its own keeps a terminal's Ctrl-C from reaching ffmpeg, so it can still
  // complete its file.
  posix_spawnattr_setpgroup(&Attributes, 0);
  sigset_t Defaults;
  sigemptyset(&Defaults);
  // Signals ignored in this process would stay ignored across the exec, so these two are put back
  // to their default.
  sigaddset(&Defaults, SIGPIPE);
  sigaddset(&Defaults, SIGINT);
  posix_spawnattr_setsigdefault(&Attributes, &Defaults);
  posix_spawnattr_setflags(&Attributes, POSIX_SPAWN_SETPGROUP | POSIX_SPAWN_SETSIGDEF);
  const int Status = posix_spawn(&Child_, Executable.c_str(), &Actions, &Attributes, Argv.data(), environ);
  posix_spawn_file_actions_destroy(&Actions);
  posix_spawnattr_destroy(&Attributes);
  // With a read end still open here, writing after ffmpeg's exit would in time block on a full
  // pipe instead of failing.
  close(Pipe[0]);
  close(Messages);
  if (SoundInput) close(Sound[0]);
  Sound_ = Sound[1];
  // posix_spawn returns the error number instead of setting errno.
  if (Status != 0) {
    close(Pipe[1]);
    CloseSoundInput();
    Child_ = -1;
    Error = "cannot start " + Executable + ": " + std::strerror(Status);
    return false;
  }
  Input_ = Pipe[1];
  return true;
}

bool TFfmpegProcess::WriteSound(const void* Data, size_t Bytes) {
  return WriteAll(Sound_, static_cast<const char*>(Data), Bytes);
}

void TFfmpegProcess::CloseSoundInput() {
  if (Sound_ >= 0) close(Sound_);
  Sound_ = -1;
}

void TFfmpegProcess::CloseInput() {
  if (Input_ >= 0) close(Input_);
  Input_ = -1;
}

bool TFfmpegProcess::Finish(std::string& Error) {
  // The inputs are closed first: ffmpeg reads until they end, so waiting before that could last
  // for ever.
  CloseInput();
  CloseSoundInput();
  if (Child_ <= 0) return true;
  int Status = 0;
  while (waitpid(Child_, &Status, 0) < 0 && errno == EINTR) {
  }
  Child_ = -1;
  if (WIFEXITED(Status) && WEXITSTATUS(Status) == 0) return true;
  Error = WIFEXITED(Status) ? "ffmpeg failed (exit code " + std::to_string(WEXITSTATUS(Status)) + ")"
                            : "ffmpeg was ended by signal " + std::to_string(WTERMSIG(Status));
  return false;
}

std::string TFfmpegProcess::LastMessages(size_t Lines) const {
  std::ifstream File(MessagesPath_);
  std::deque<std::string> Last;
  for (std::string Line; std::getline(File, Line);) {
    if (Line.empty()) continue;
    Last.push_back(Line);
    if (Last.size() > Lines) Last.pop_front();
  }
  std::string Joined;
  for (const auto& Line : Last) Joined += (Joined.empty() ? "" : "; ") + Line;
  return Joined;
}

std::string TFfmpegProcess::Messages() const {
  std::ifstream File(MessagesPath_);
  return std::string(std::istreambuf_iterator<char>(File), std::istreambuf_iterator<char>());
}
