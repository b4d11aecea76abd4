// The printers and serial ports of the command line attached to host files and devices.
#include "host/host_devices.h"

#include <cstdio>

#include "host/host_printers.h"
#include "host/host_serial.h"

namespace okb {

namespace {

// The option's first character decides: a leading '|' makes a command printer from the text after
// it, any other text is a file path, and an empty option falls through to LPTn.TXT.
std::unique_ptr<PrinterDevice> MakePrinter(const PosixDosServices& dos, const std::string& option,
                                           int printer) {
  if (!option.empty() && option[0] == '|') return MakeCommandPrinter(option.substr(1));
  if (!option.empty()) return MakeFilePrinter([option] { return option; });
  std::string name = "LPT" + std::to_string(printer) + ".TXT";
  // The lambda runs when a job starts, so the default file is looked up on the drive current at
  // that moment. It holds `dos` by reference, so `dos` must outlive the printer.
  return MakeFilePrinter([&dos, name] { return dos.HostFileName(name); });
}

std::unique_ptr<SerialLink> MakeLine(const std::string& option, int port, std::string* message) {
  if (option == "pty") {
    std::string name;
    std::unique_ptr<SerialLink> link = MakePtyLink(&name);
    if (!link) {
      *message = "cannot create a pseudo-terminal for COM" + std::to_string(port);
      return nullptr;
    }
    std::fprintf(stderr, "okbasic: COM%d is %s\n", port, name.c_str());
    std::fflush(stderr);
    return link;
  }
  if (option.compare(0, 4, "tcp:") == 0) {
    size_t colon = option.rfind(':');
    return MakeTcpLink(option.substr(4, colon - 4), option.substr(colon + 1));
  }
  if (option.compare(0, 7, "listen:") == 0)
    return MakeListenLink(std::stoi(option.substr(7)), message);
  return MakeDeviceLink(option);
}

}  // namespace

bool AttachHostDevices(Machine& machine, const PosixDosServices& dos, const HostOptions& options,
                       std::string* message) {
  for (int printer = 1; printer <= 3; ++printer)
    machine.AttachPrinter(printer, MakePrinter(dos, options.printers[printer - 1], printer));
  for (int port = 1; port <= 4; ++port) {
    const std::string& option = options.serialPorts[port - 1];
    if (option.empty()) continue;
    std::unique_ptr<SerialLink> link = MakeLine(option, port, message);
    // Stops at the first failing line; printers and ports attached before it stay attached.
    if (!link) return false;
    machine.AttachSerialPort(port, std::move(link));
  }
  return true;
}

}  // namespace okb
