// The okbasic program: host options, the emulated PC, the DOS services and the interpreter put
// together.
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <memory>
#include <string>

#include "base/errors.h"
#include "base/interp.h"
#include "build_info.h"
#include "core/data_area_check.h"
#include "core/startup.h"
#include "files/program_files.h"
#include "host/audio_output_factory.h"
#include "host/front_end_factory.h"
#include "host/headless_front_end.h"
#include "host/host_devices.h"
#include "host/host_options.h"
#include "host/png_image.h"
#include "host/posix_dos_services.h"
#include "host/program_file_tool_files.h"
#include "host/screen_dump.h"
#include "loader/loader.h"
#include "loader/program_file_tool.h"
#include "machine/machine.h"

namespace {

int Refuse(const std::string& message) {
  std::fprintf(stderr, "okbasic: %s\n", message.c_str());
  return 2;
}

// A program file the tool cannot read or write: exit status 1.
int FailFile(const std::string& file, const std::string& message) {
  std::fprintf(stderr, "okbasic: %s: %s\n", file.c_str(), message.c_str());
  return 1;
}

okb::ProgramFileForm FormOf(okb::HostOptions::ToolForm form) {
  switch (form) {
    case okb::HostOptions::ToolForm::kTokenised:
      return okb::ProgramFileForm::kTokenised;
    case okb::HostOptions::ToolForm::kProtected:
      return okb::ProgramFileForm::kProtected;
    case okb::HostOptions::ToolForm::kAscii:
      break;
  }
  return okb::ProgramFileForm::kAscii;
}

// --list and --convert: the input is copied into a private folder that is the interpreter's
// drive C:, the interpreter's LOAD and SAVE run there without a front end, and the result is
// copied out, or listed on standard output.
int RunProgramFileTool(const okb::HostOptions& options) {
  const std::string& input = options.toolFiles[0];
  std::string bytes;
  std::string message;
  if (!okb::ReadHostFile(input, bytes, message)) return FailFile(input, message);
  // --utf8 with --convert: a text program in UTF-8; the binary forms are left alone.
  bool binary = !bytes.empty() && (bytes[0] == '\xFF' || bytes[0] == '\xFE');
  if (options.utf8 && !options.listProgram && !binary) {
    std::string text;
    if (!okb::TextFromUtf8(bytes, text, message)) return FailFile(input, message);
    bytes = text;
  }
  okb::ToolFolder folder;
  if (!folder.ok()) return FailFile(input, "no room for a scratch folder");
  if (!okb::WriteHostFile(folder.path() + "/PROGRAM.BAS", bytes, message)) {
    return FailFile(input, message);
  }
  okb::Machine machine(std::make_unique<okb::HeadlessFrontEnd>(true));
  okb::PosixDosServices dos;
  okb::Interp interp(machine, dos);
  if (!dos.MountDrive(2, folder.path())) return FailFile(input, "cannot mount a scratch folder");
  okb::ProgramFileJob job;
  job.input = "PROGRAM.BAS";
  job.output = "RESULT.BAS";
  job.form = options.listProgram ? okb::ProgramFileForm::kAscii : FormOf(options.convertTo);
  job.unprotect = options.unprotect;
  bool converted = false;
  try {
    okb::PrepareInterpreter(interp, "");
    converted = okb::ConvertProgramFile(interp, job, message);
  } catch (const okb::InterpreterExit&) {
    message = "the interpreter could not start";
  }
  machine.MachShutdown();
  if (!converted) return FailFile(input, message);
  if (!okb::ReadHostFile(folder.path() + "/RESULT.BAS", bytes, message)) {
    return FailFile(input, message);
  }
  if (options.listProgram) {
    std::string text = okb::ListingText(bytes, options.utf8 || isatty(STDOUT_FILENO));
    bool written = std::fwrite(text.data(), 1, text.size(), stdout) == text.size();
    return std::fflush(stdout) == 0 && written ? 0 : FailFile("standard output", "write failed");
  }
  const std::string& output = options.toolFiles[1];
  if (!okb::WriteHostFile(output, bytes, message)) return FailFile(output, message);
  return 0;
}

}  // namespace

int main(int argc, char** argv) {
  okb::HostOptions options;
  std::string message;
  switch (okb::ParseHostOptions(argc, argv, options, message)) {
    case okb::HostRequest::kHelp:
      std::fputs(okb::HostUsageText().c_str(), stdout);
      return 0;
    case okb::HostRequest::kVersion:
      std::printf("okbasic %s (built %s)\n", okb::kVersion, okb::kBuildDate);
      return 0;
    case okb::HostRequest::kMistake:
      return Refuse(message);
    case okb::HostRequest::kProgramFileTool:
      return RunProgramFileTool(options);
    case okb::HostRequest::kRun:
      break;
  }
  // The loader's part: no okbasic inside okbasic's SHELL, and its own two options.
  if (std::getenv(okb::kShellChildMarker) != nullptr) {
    std::fputs(okb::kShellRefusal, stdout);
    return 0;
  }
  okb::LoaderOptions loaderOptions;
  if (!okb::TakeLoaderOptions(&options.commandTail, '-', &loaderOptions)) {
    std::fputs(okb::kBadLoaderOption, stdout);
    return 0;
  }
  std::string whyNoFrontEnd;
  std::unique_ptr<okb::FrontEnd> frontEnd =
      okb::MakeFrontEnd(options.ui, options.window, &whyNoFrontEnd);
  if (!frontEnd) return Refuse(whyNoFrontEnd);
  std::unique_ptr<okb::AudioOutput> audio;
  if (!okb::MakeAudioOutput(options, audio, message)) return Refuse(message);
  okb::Machine machine(std::move(frontEnd));
  machine.SetClockMode(options.virtualClock ? okb::SystemClock::Mode::kVirtual
                                            : okb::SystemClock::Mode::kReal);
  machine.SetAudioOutput(std::move(audio));
  okb::PosixDosServices dos;
  dos.SetTimeSource([&machine] { return machine.clock().WallTime(); });
  okb::Interp interp(machine, dos);
  dos.programsAllowed = !options.noShell;
  for (const okb::DriveMount& mount : options.drives) {
    if (!dos.MountDrive(mount.letter - 'A', mount.folder)) {
      return Refuse("cannot mount " + mount.folder + " as drive " + mount.letter + ":");
    }
  }
  if (!okb::AttachHostDevices(machine, dos, options, &message)) return Refuse(message);
  if (loaderOptions.fullScreen) machine.SetScreenLineCount(25);
  if (!options.returnTo.empty()) {
    machine.MachInit();
    if (!okb::AskForProgramDisk(machine, dos, options.returnTo)) {
      machine.MachShutdown();
      return 0;
    }
  }
  interp.exec.checkDataArea = std::getenv("OKBASIC_CHECK_DATA_AREA") != nullptr;
  const char* decoded = std::getenv("OKBASIC_DECODED");
  interp.exec.decode = !options.noDecode && !(decoded != nullptr && std::string(decoded) == "0");
  int exitCode = 0;
  try {
    okb::StartInterpreter(interp, options.commandTail);
  } catch (const okb::InterpreterExit& exit) {
    exitCode = exit.code;
    if (!exit.hostReport.empty()) std::fprintf(stderr, "okbasic: %s\n", exit.hostReport.c_str());
  } catch (const okb::DataAreaBroken& broken) {
    std::fprintf(stderr, "okbasic: data area broken after %s\n", broken.what.c_str());
    exitCode = 70;
  }
  if (!options.dumpScreenPath.empty() && !okb::WriteScreenDump(machine, options.dumpScreenPath)) {
    std::fprintf(stderr, "okbasic: cannot write %s\n", options.dumpScreenPath.c_str());
    exitCode = exitCode == 0 ? 2 : exitCode;
  }
  if (!options.screenshotPath.empty() &&
      !okb::WritePng(machine.RenderCurrentFrame(), options.screenshotPath)) {
    std::fprintf(stderr, "okbasic: cannot write %s\n", options.screenshotPath.c_str());
    exitCode = exitCode == 0 ? 2 : exitCode;
  }
  // A run without a person at the keyboard lets its background music play to the end.
  if (!machine.StdinIsConsole()) machine.FinishSound();
  machine.MachShutdown();
  return exitCode;
}
