// SPDX-License-Identifier: MIT
// Program entry: the options (app/options.h), then the demo. Messages go to stderr (and where the
// system has no console, to a box). Exit codes: 0 after a normal end or Cancel at the start
// question, 1 after a failed start, 2 for a bad command line (nothing opens then but, on Windows,
// the box that says why).
#include <sys/stat.h>

#include <exception>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "app/automagic2.h"
#include "app/options.h"
#include "app/unit1.h"
#include "overlays/decimal_separator.h"
#include "platform/command_line_output.h"
#include "platform/numeric_locale.h"
#include "platform/problem_report.h"
#include "platform/program_name.h"
#include "platform/sdl_application.h"
#include "platform/sdl_display.h"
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
    case TMessageKind::KeyDown: Form1->FormKeyDown(Message.Key, Message.Alt, Message.Repeat); break;
    case TMessageKind::PadButtonDown: Form1->PadButtonDown(Message.Button); break;
    case TMessageKind::Paint: Form1->FormPaint(); break;
    case TMessageKind::CloseRequest: Form1->Close(); break;
    case TMessageKind::MonitorChanged: Form1->MonitorChanged(); break;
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
    const bool Got = WaitMessage(Message, Form1->WaitMs(100));
    Form1->ShowDue();
    if (!Got) continue;
    try {
      Dispatch(Message);
    } catch (const std::exception& Failure) {
      ReportProblem(TProblem::Message, Failure.what());
    }
  }
}

// Creates the form (which runs FormCreate) and runs the message loop; returns the exit code.
// Every way out closes the form, so no thread is left running and no display mode stays switched.
int RunApplication(const TViewChoice& View, bool ReportTiming) {
  std::unique_ptr<TForm1> Form;
  int ExitCode = 0;
  try {
    Form = std::make_unique<TForm1>(View, ReportTiming);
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

// The usage and the monitors --display chooses among (when there is a display to ask).
std::string Help() {
  std::string Text = Usage();
  std::string Error;
  if (!InitializeApplication(Error)) return Text + "Monitors: none found (" + Error + ")\n";
  Text += "Monitors:\n";
  for (const std::string& Line : DisplayDescriptions()) Text += "  " + Line + "\n";
  FinalizeApplication();
  return Text;
}

}  // namespace

int main(int argc, char** argv) {
  TOptions Options;
  std::string Error;
  if (!ParseOptions(std::vector<std::string_view>(argv + 1, argv + argc), Options, Error)) {
    ShowCommandLineAnswer(Error + "\n" + Usage(), true);
    return ExitBadCommandLine;
  }
  if (Options.Help || Options.Version) {
    ShowCommandLineAnswer(Options.Help ? Help() : std::string(ProgramName) + " " VELKOR_VERSION "\n", false);
    return 0;
  }
  InstallTerminationHandling();
  if (!MusicFileExists()) {
    ShowMessage("I can't find my music :(");
    return 1;
  }
  SetDecimalSeparator(DecimalSeparatorFromLocale());
  if (!InitializeApplication(Error)) {
    ReportProblem(TProblem::Start, Error);
    return 1;
  }
  if (const std::string Refused = DisplayRefusal(Options.View, DisplayCount()); !Refused.empty()) {
    FinalizeApplication();
    ShowCommandLineAnswer(Refused + "\n" + Usage(), true);
    return ExitBadCommandLine;
  }
  const int ExitCode = RunApplication(Options.View, Options.Timing);
  FinalizeApplication();
  return ExitCode;
}
