// The emulated PC: memory, start-up and shutdown, standard handles, and the hooks that are not
// screen or devices.
#include "machine/machine.h"

#include <unistd.h>

#include <cstring>

#include "build_info.h"
#include "machine/front_end.h"
#include "machine/pc_ports.h"
#include "machine/x86_routines.h"

namespace okb {

namespace {

constexpr uint32_t kIntercommunicationArea = 0x510;
// The data segment word and three 4-byte vectors: 2 + 3 * 4 = 14.
constexpr uint32_t kIntercommunicationSize = 14;
constexpr uint32_t kMachineIdByte = 0xFFFFE;
constexpr uint8_t kPcMachineId = 0xFF;
constexpr int kTimerTickVector = 0x08;
constexpr int kBreakVector = 0x1B;
constexpr int kCriticalErrorVector = 0x24;
// Every interrupt vector points at an IRET in the BIOS segment.
constexpr uint16_t kBiosSegment = 0xF000;
constexpr uint16_t kIretOffset = 0xFF53;
constexpr uint8_t kIret = 0xCF;

// Stores the low byte first, as the 8086 does, whatever the host's byte order: FF53h becomes 53h,
// FFh.
void StoreWord(uint8_t* at, uint16_t value) {
  at[0] = static_cast<uint8_t>(value);
  at[1] = static_cast<uint8_t>(value >> 8);
}

// The string is static because MachExtraBanner hands out a pointer into it, which must outlive the
// call.
const std::string& BannerText() {
  static const std::string text = std::string("okbasic ") + kVersion +
                                  "\r\n\r\n"
                                  "(C) okbasic authors. Free software.\r\n"
                                  "Built " +
                                  kBuildDate + "\r\n";
  return text;
}

}  // namespace

Machine::Machine(std::unique_ptr<FrontEnd> frontEnd)
    : frontEnd_(std::move(frontEnd)), keyboard_(eventFlag_), sound_(eventFlag_, ports_) {
  AttachStandardPorts(ports_, clock_, speaker_);
  ports_.Attach(EgaAdapter::kSequencerIndex, EgaAdapter::kSequencerData,
                std::make_unique<EgaPorts>(ega_));
  ports_.Attach(EgaAdapter::kGraphicsIndex, EgaAdapter::kGraphicsData,
                std::make_unique<EgaPorts>(ega_));
  auto attributes = std::make_unique<AttributeControllerPort>(
      [this](int index, uint8_t value) { SetPaletteRegister(index, value); });
  // Taken before the move below empties `attributes`. The port then belongs to ports_, and
  // MachPortIn reaches it through this pointer.
  attributeController_ = attributes.get();
  ports_.Attach(AttributeControllerPort::kPort, AttributeControllerPort::kPort,
                std::move(attributes));
  uint8_t* m = memory_.get();
  // A vector is 4 bytes, offset then segment: vector 08h lies at 20h and holds F000:FF53, linear
  // address FFF53h, where the IRET is stored below.
  for (int vector = 0; vector < 256; ++vector) {
    StoreWord(m + vector * 4, kIretOffset);
    StoreWord(m + vector * 4 + 2, kBiosSegment);
  }
  m[kBiosSegment * 16u + kIretOffset] = kIret;
  m[kMachineIdByte] = kPcMachineId;
  InitBiosDataArea();
  SetMode(video_.columns, video_.colourSwitch);
}

Machine::~Machine() {
  // Stops the clock thread while the members its callback uses still exist.
  MachShutdown();
}

bool Machine::MachInit() {
  if (started_) return true;
  started_ = true;
  frontEnd_->Start(*this);
  clock_.Start([this] {
    // In virtual time the tick does not call ServiceClock, so real time cannot disturb a
    // reproducible run; idle print jobs still end by the host's clock.
    if (!virtualClock_) ServiceClock(clock_.Now());
    EndIdlePrintJobs(SystemClock::TimePoint::clock::now());
  });
  return true;
}

void Machine::MachSaveVectors(uint16_t dataSegment) {
  dataSegment_ = dataSegment;
  uint8_t* area = memory_.get() + kIntercommunicationArea;
  StoreWord(area, dataSegment);
  int offset = 2;
  // Vectors 08h, 1Bh and 24h are copied to 512h, 516h and 51Ah as they stand at the time of the
  // call.
  for (int vector : {kTimerTickVector, kBreakVector, kCriticalErrorVector}) {
    std::memcpy(area + offset, memory_.get() + vector * 4, 4);
    offset += 4;
  }
}

void Machine::MachShutdown() {
  stdout_.Flush();
  // The tick thread uses the sound queue, the audio output and the printers: it ends first.
  clock_.Stop();
  sound_.Stop(clock_.Now());
  if (audio_) {
    audio_->Close(Speaker::SampleAt(clock_.Now()));
    audio_.reset();
    audioOpen_ = false;
  }
  EndAllPrintJobs();
  for (int port = 1; port <= 4; ++port) MachCommClose(port);
  std::memset(memory_.get() + kIntercommunicationArea, 0, kIntercommunicationSize);
  // The steps above run even when MachInit was never called. The front end's Stop needs a start
  // before it, and clearing started_ keeps a repeated shutdown from stopping it twice.
  if (!started_) return;
  started_ = false;
  frontEnd_->Stop(*this);
}

bool Machine::MachShellEnter() {
  // Collected output goes out before the child can write, so the two appear in the right order.
  stdout_.Flush();
  sound_.Stop(clock_.Now());
  if (started_) frontEnd_->Suspend(*this);
  return true;
}

bool Machine::MachShellLeave() {
  if (started_) frontEnd_->Resume(*this);
  return true;
}

RoutineOutcome Machine::MachRunRoutine(RoutineRegisters& registers, RoutineHost& host,
                                       uint64_t instructionLimit) {
  return RunRoutine(*this, registers, host, instructionLimit);
}

const char* Machine::MachExtraBanner(bool* showEvenWithProgram) {
  *showEvenWithProgram = false;
  return BannerText().c_str();
}

int Machine::MachStdinRead() {
  // Output collected so far, such as a prompt, must be visible before the read blocks.
  stdout_.Flush();
  uint8_t byte;
  // Bytes come back as 0 to 255, so FFh is 255 and cannot be confused with -1, which covers both
  // end of input and a failed read.
  return read(STDIN_FILENO, &byte, 1) == 1 ? byte : -1;
}

void Machine::MachStdoutWrite(const uint8_t* bytes, int count) {
  stdout_.Write(bytes, count);
}

bool Machine::StdinIsConsole() const {
  return frontEnd_->IsConsoleInput();
}
bool Machine::StdoutIsConsole() const {
  return frontEnd_->IsConsoleOutput();
}

}  // namespace okb
