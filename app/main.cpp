// SPDX-License-Identifier: MIT
// Program entry: no arguments are read and nothing is written except messages on stderr.
// Exit codes: 0 after a normal end or Cancel at the start question, 1 after a failed start.
#include <sys/stat.h>

#include <exception>
#include <memory>
#include <string>

#include "app/automagic2.h"
#include "app/unit1.h"
#include "overlays/decimal_separator.h"
#include "platform/numeric_locale.h"
#include "platform/problem_report.h"
#include "platform/sdl_application.h"
#include "platform/sdl_messages.h"
#include "platform/termination_signals.h"
#include "platform/thread_hand_off.h"

namespace {

// A directory of that name does not count.
bool MusicFileExists() {
  struct stat Info {};
  return stat(MusicFileName, &Info) == 0 && !S_ISDIR(Info.st_mode);
}

void Dispatch(const TMessage& Message) {
  switch (Message.Kind) {
    case TMessageKind::Synchronize: CheckSynchronize(); break;
    case TMessageKind::Timer: Form1->Timer1Timer(); break;
    case TMessageKind::KeyDown: Form1->FormKeyDown(Message.Key); break;
    case TMessageKind::Paint: Form1->FormPaint(); break;
    case TMessageKind::CloseRequest: Form1->Close(); break;
    case TMessageKind::None: break;
  }
}

void RunMessageLoop() {
  TMessage Message;
  while (!Form1->Closed()) {
    if (TerminationRequested()) {
      Form1->Close();
      break;
    }
    if (!WaitMessage(Message, 100)) continue;
    try {
      Dispatch(Message);
    } catch (const std::exception& Failure) {
      ReportProblem(TProblem::Message, Failure.what());
    }
  }
}

// Creates the form (which runs FormCreate) and runs the message loop; returns the exit code.
// Every way out closes the form, so no thread is left running and no display mode stays switched.
int RunApplication() {
  std::unique_ptr<TForm1> Form;
  int ExitCode = 0;
  try {
    Form = std::make_unique<TForm1>();
    Form1 = Form.get();
    Form->FormCreate();
    Form->Show();
    RequireOrderlyEnd();
    RunMessageLoop();
  } catch (const TProgramEnd& End) {
    ExitCode = End.ExitCode;
  } catch (const std::exception& Failure) {
    ShowMessage(Failure.what());
    ExitCode = 1;
  }
  if (Form) Form->Close();
  FrameClock.reset();
  ReleaseDisplayObjects();
  Form.reset();
  Form1 = nullptr;
  return ExitCode;
}

}  // namespace

int main() {
  InstallTerminationHandling();
  if (!MusicFileExists()) {
    ShowMessage("I can't find my music :(");
    return 1;
  }
  SetDecimalSeparator(DecimalSeparatorFromLocale());
  std::string Error;
  if (!InitializeApplication(Error)) {
    ReportProblem(TProblem::Start, Error);
    return 1;
  }
  const int ExitCode = RunApplication();
  FinalizeApplication();
  return ExitCode;
}
