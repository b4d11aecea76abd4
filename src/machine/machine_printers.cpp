// The printer ports: each passes bytes to its host printer and ends a print job when the
// interpreter closes the printer, when a program stops, at shutdown and after a pause.
#include <chrono>

#include "machine/machine.h"

namespace okb {

namespace {

// A job that has printed nothing for this long is handed over.
constexpr auto kIdleJobEnd = std::chrono::seconds(3);

// A printer that is only a function: every byte goes to it, and there are no jobs.
class SinkPrinter : public PrinterDevice {
 public:
  explicit SinkPrinter(Machine::PrinterSink sink) : sink_(std::move(sink)) {}
  int Put(uint8_t byte) override { return sink_(byte); }
  int EndJob() override { return printer_status::kReady; }

 private:
  Machine::PrinterSink sink_;
};

}  // namespace

int Machine::MachPrinterOut(uint8_t character, int printer) {
  if (printer < 1 || printer > 3) return printer_status::kNotAvailable;
  std::lock_guard<std::mutex> lock(printerMutex_);
  int index = printer - 1;
  if (!printers_[index]) return printer_status::kNotAvailable;
  if (int pending = pendingPrinterStatus_[index]; pending != printer_status::kReady) {
    pendingPrinterStatus_[index] = printer_status::kReady;
    return pending;
  }
  jobUnderWay_[index] = true;
  lastPrinted_[index] = SystemClock::TimePoint::clock::now();
  return printers_[index]->Put(character);
}

int Machine::MachPrinterEndJob(int printer) {
  if (printer < 1 || printer > 3) return printer_status::kNotAvailable;
  std::lock_guard<std::mutex> lock(printerMutex_);
  int index = printer - 1;
  if (!printers_[index]) return printer_status::kNotAvailable;
  int status = pendingPrinterStatus_[index];
  pendingPrinterStatus_[index] = printer_status::kReady;
  if (jobUnderWay_[index]) {
    jobUnderWay_[index] = false;
    int ended = printers_[index]->EndJob();
    if (status == printer_status::kReady) status = ended;
  }
  return status;
}

// The clock does not wait for a printer that is busy taking a byte: it looks again next tick.
void Machine::EndIdlePrintJobs(SystemClock::TimePoint now) {
  std::unique_lock<std::mutex> lock(printerMutex_, std::try_to_lock);
  if (!lock.owns_lock()) return;
  for (int index = 0; index < 3; ++index) {
    if (now - lastPrinted_[index] >= kIdleJobEnd) EndJobLeavingStatus(index);
  }
}

void Machine::EndAllPrintJobs() {
  std::lock_guard<std::mutex> lock(printerMutex_);
  for (int index = 0; index < 3; ++index) EndJobLeavingStatus(index);
}

// A job that ends when no statement can be told keeps its status for the next byte printed.
void Machine::EndJobLeavingStatus(int index) {
  if (!jobUnderWay_[index]) return;
  jobUnderWay_[index] = false;
  int status = printers_[index]->EndJob();
  if (pendingPrinterStatus_[index] == printer_status::kReady) pendingPrinterStatus_[index] = status;
}

void Machine::AttachPrinter(int printer, PrinterSink sink) {
  AttachPrinter(printer, sink ? std::make_unique<SinkPrinter>(std::move(sink)) : nullptr);
}

// An attached printer appears in the BIOS data area as the PC's parallel ports do.
void Machine::AttachPrinter(int printer, std::unique_ptr<PrinterDevice> device) {
  static constexpr uint16_t kPortAddresses[3] = {0x378, 0x278, 0x3BC};
  if (printer < 1 || printer > 3) return;
  std::lock_guard<std::mutex> lock(printerMutex_);
  bool present = device != nullptr;
  printers_[printer - 1] = std::move(device);
  jobUnderWay_[printer - 1] = false;
  uint16_t address = present ? kPortAddresses[printer - 1] : 0;
  memory_[0x408 + (printer - 1) * 2] = static_cast<uint8_t>(address);
  memory_[0x409 + (printer - 1) * 2] = static_cast<uint8_t>(address >> 8);
  int count = 0;
  for (const auto& attached : printers_) count += attached ? 1 : 0;
  memory_[0x411] = static_cast<uint8_t>((memory_[0x411] & 0x3F) | count << 6);
}

}  // namespace okb
