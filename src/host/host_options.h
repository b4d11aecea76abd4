// The host options of the command line.
#pragma once

#include <string>
#include <vector>

#include "host/front_end_factory.h"

namespace okb {

// A host folder mounted as a BASIC drive.
struct DriveMount {
  char letter;  // 'A'..'Z'
  std::string folder;
};

// Where sound goes: an audio device when one opens (kAuto), SDL audio (a notice when it cannot
// open), a WAV file, or nowhere.
enum class AudioChoice { kAuto, kSdl, kWav, kNone };

// What the host side of the command line asks for. The long options never reach the
// interpreter; everything else becomes its DOS-style command tail.
struct HostOptions {
  UiChoice ui = UiChoice::kAuto;
  WindowSettings window;
  std::vector<DriveMount> drives;
  std::string dumpScreenPath;
  bool noShell = false;   // SHELL is refused
  bool noDecode = false;  // every statement is read from its tokens each time it runs
  std::string screenshotPath;
  AudioChoice audio = AudioChoice::kAuto;
  std::string wavPath;
  bool virtualClock = false;
  std::string commandTail;
  // --lptN=FILE or --lptN=|COMMAND; empty: the default file LPTn.TXT.
  std::string printers[3];
  // --comN=DEVICE, tcp:HOST:PORT, listen:PORT or pty; empty: the port is absent.
  std::string serialPorts[4];
  // --return-to=D:PATH: the record of a program that restarts okbasic, naming the disk and
  // folder to come back to; the loader asks for that disk first.
  std::string returnTo;
  // --list FILE or --convert=FORM IN OUT, with --unprotect and --utf8.
  enum class ToolForm { kAscii, kTokenised, kProtected };
  bool listProgram = false;
  ToolForm convertTo = ToolForm::kAscii;
  std::vector<std::string> toolFiles;
  bool unprotect = false;
  bool utf8 = false;
};

// kProgramFileTool: list or convert a program file (the fields after returnTo) instead of
// starting the interpreter.
enum class HostRequest { kRun, kHelp, kVersion, kMistake, kProgramFileTool };

// Parses argv. On kMistake, `message` says what is wrong (one line, no program name).
HostRequest ParseHostOptions(int argc, char** argv, HostOptions& options, std::string& message);

// The text --help prints.
std::string HostUsageText();

}  // namespace okb
