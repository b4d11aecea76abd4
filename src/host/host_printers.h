// Printers on the host: a file that print jobs are appended to, or a command that takes each
// print job on its standard input.
#pragma once

#include <sys/types.h>

#include <functional>
#include <memory>
#include <string>

#include "machine/host_links.h"

namespace okb {

// Appends every job to a file, created on first use. `path` names the file when the job
// starts (so a default file can follow the current drive).
std::unique_ptr<PrinterDevice> MakeFilePrinter(std::function<std::string()> path);

// Runs `command` through /bin/sh -c for each job and pipes the job to it. The command is the
// user's own, from the okbasic command line.
std::unique_ptr<PrinterDevice> MakeCommandPrinter(std::string command);

}  // namespace okb
