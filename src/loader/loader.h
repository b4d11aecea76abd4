// The loader: what happens before the interpreter starts. It refuses to run inside a SHELL of
// okbasic, takes its own two options (-p:n and -g) off the command line, and asks for the
// program disk back when okbasic is restarted with a record of where it came from.
#pragma once

#include <string>

#include "base/dos_services.h"

namespace okb {

class MachineLayer;

inline constexpr const char* kShellRefusal = "You cannot SHELL to BASIC\r\n";
inline constexpr const char* kBadLoaderOption = "Invalid Command line Parameter \r\n";

// The loader's options as they were found.
struct LoaderOptions {
  bool loadSegmentGiven = false;
  unsigned loadSegment = 0;  // -p:n, checked but without effect: nothing is placed here
  bool fullScreen = false;   // -g: 25 text lines
};

// Takes -p:n and -g (either case, with the switch character `switchCharacter`) out of the
// command tail. False when a number or an option is malformed.
bool TakeLoaderOptions(std::string* tail, char switchCharacter, LoaderOptions* options);

// The disk prompt: asks for the disk of drive `record[0]` until its current directory is the
// record's ("D:" and the path without a leading backslash) or can be made so. False when the
// user gave up (Ctrl-C or a null key): okbasic then ends without a word.
bool AskForProgramDisk(MachineLayer& machine, DosServices& dos, const std::string& record);

}  // namespace okb
