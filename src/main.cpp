#include <cstdio>
#include <cstdlib>
#include <memory>
#include <string>

#include "base/errors.h"
#include "base/interp.h"
#include "build_info.h"
#include "core/data_area_check.h"
#include "core/startup.h"
#include "host/front_end_factory.h"
#include "host/host_devices.h"
#include "host/host_options.h"
#include "host/png_image.h"
#include "host/posix_dos_services.h"
#include "host/screen_dump.h"
#include "loader/loader.h"
#include "machine/machine.h"

namespace {

int Refuse(const std::string& message) {
  std::fprintf(stderr, "okbasic: %s\n", message.c_str());
  return 2;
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
  std::unique_ptr<okb::FrontEnd> frontEnd = okb::MakeFrontEnd(options.ui);
  if (!frontEnd) return Refuse("this build has no window front end; use --ui=tty or --ui=stdio");
  okb::Machine machine(std::move(frontEnd));
  okb::PosixDosServices dos;
  okb::Interp interp(machine, dos);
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
  machine.MachShutdown();
  return exitCode;
}
