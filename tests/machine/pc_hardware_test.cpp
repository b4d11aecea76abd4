/*
 * Checks the PC around the emulated processor: memory, the BIOS data area, ports, timers, sound,
 * printers and the answers for devices that are not there. Most tests go through the Machine hooks
 * and look at the result by peeking memory or reading ports. The interval timer and the sound
 * queue are also built on their own and given made-up times, so seconds of playing are checked
 * without waiting. Those times must move forward from one Service call to the next, because each
 * call acts on what has come due since the last.
 */
#include <gtest/gtest.h>

#include <chrono>
#include <memory>

#include "host/headless_front_end.h"
#include "machine/machine.h"
#include "machine/pc_ports.h"
#include "machine/sound_queue.h"

namespace okb {
namespace {

using namespace std::chrono_literals;

class PcHardwareTest : public ::testing::Test {
 protected:
  Machine machine_{std::make_unique<HeadlessFrontEnd>()};
};

TEST_F(PcHardwareTest, DataAreaIsTheDataSegmentOfMemory) {
  // The data segment begins at linear 0x10000 and words are stored low byte first, so 0xBEEF
  // appears as 0xEF and then 0xBE.
  machine_.dataArea().SetWord(0x1234, 0xBEEF);
  EXPECT_EQ(machine_.MachPeek(0x10000 + 0x1234), 0xEF);
  EXPECT_EQ(machine_.MachPeek(0x10000 + 0x1235), 0xBE);
  machine_.MachPoke(0x10000 + 0xFFFF, 0x5A);
  EXPECT_EQ(machine_.dataArea().Byte(0xFFFF), 0x5A);
  // Addresses keep 20 bits, so 0x100020 is the same byte as 0x20.
  machine_.MachPoke(0x100000 + 0x20, 0x11);  // linear addresses wrap at 1 MiB
  EXPECT_EQ(machine_.MachPeek(0x20), 0x11);
}

TEST_F(PcHardwareTest, BiosDataAreaDescribesThePc) {
  EXPECT_EQ(machine_.MachPeek(0x410) & 0x30, 0x20);  // 80x25 colour display
  EXPECT_EQ(machine_.MachPeek(0x413) | machine_.MachPeek(0x414) << 8, 640);
  EXPECT_EQ(machine_.MachPeek(0x449), 3);
  EXPECT_EQ(machine_.MachPeek(0x44A), 80);
  EXPECT_EQ(machine_.MachPeek(0x463) | machine_.MachPeek(0x464) << 8, 0x3D4);
  EXPECT_EQ(machine_.MachPeek(0x484), 24);
  EXPECT_EQ(machine_.MachPeek(0xFFFFE), 0xFF);
  // These eight bytes are the port addresses of four serial adapters; zeros tell a program that
  // none is fitted.
  for (uint32_t port = 0x400; port < 0x408; ++port) EXPECT_EQ(machine_.MachPeek(port), 0);
}

TEST_F(PcHardwareTest, TickCountFollowsTheClock) {
  auto read = [&] {
    uint32_t ticks = 0;
    // The count is four bytes with the lowest first, so the loop starts at the top byte and shifts
    // each lower one in.
    for (int i = 3; i >= 0; --i) ticks = ticks << 8 | machine_.MachPeek(0x46C + i);
    return ticks;
  };
  uint32_t before = machine_.TimerTicks();
  uint32_t peeked = read();
  uint32_t after = machine_.TimerTicks();
  EXPECT_LT(peeked, SystemClock::kTicksPerDay);
  // The count returns to 0 at midnight. The bounds hold only if that did not happen between the
  // two readings.
  if (after >= before) {  // not across midnight
    EXPECT_GE(peeked, before);
    EXPECT_LE(peeked, after);
  }
  machine_.MachPoke(0x46C, 0);  // the count belongs to the clock
  // The poke of 0 must have no effect, so the count is still at least the earlier value. If the
  // day may have turned, the limit drops to 0, which always holds.
  EXPECT_GE(read(), peeked > 0 && after >= before ? peeked : 0);
}

TEST_F(PcHardwareTest, PortsAnswerAsOnThePc) {
  EXPECT_EQ(machine_.MachPortIn(0x300), 0xFF);
  machine_.MachPortOut(0x300, 0x12);
  EXPECT_EQ(machine_.MachPortIn(0x300), 0xFF);

  // Bit 3 is the vertical retrace. It changes between two successive reads, so a program that
  // loops until it changes gets on.
  uint8_t first = machine_.MachPortIn(0x3DA) & 0x08;
  uint8_t second = machine_.MachPortIn(0x3DA) & 0x08;
  EXPECT_NE(first, second);

  machine_.MachPortOut(0x61, machine_.MachPortIn(0x61) | 0x03);
  EXPECT_EQ(machine_.MachPortIn(0x61) & 0x03, 0x03);
  machine_.MachPortOut(0x61, machine_.MachPortIn(0x61) & ~0x03);
  EXPECT_EQ(machine_.MachPortIn(0x61) & 0x03, 0);
}

TEST_F(PcHardwareTest, TimerChannelsCountDownFromTheirReload) {
  machine_.MachPortOut(0x43, 0xB6);  // channel 2, low then high byte, mode 3
  machine_.MachPortOut(0x42, 0x34);
  machine_.MachPortOut(0x42, 0x12);
  // Latching freezes the count, so the low and high bytes read next belong to the same moment
  // although the channel keeps running.
  machine_.MachPortOut(0x43, 0x80);  // latch channel 2
  uint16_t count = machine_.MachPortIn(0x42);
  count |= machine_.MachPortIn(0x42) << 8;
  EXPECT_GT(count, 0);
  EXPECT_LE(count, 0x1234);
  machine_.MachPortOut(0x43, 0x10);  // channel 0, low byte only
  machine_.MachPortOut(0x40, 0x07);
  EXPECT_LE(machine_.MachPortIn(0x40), 0x07);
}

TEST_F(PcHardwareTest, IntercommunicationAreaHoldsTheSavedVectors) {
  machine_.MachSaveVectors(0x1234);
  EXPECT_EQ(machine_.MachPeek(0x510), 0x34);
  EXPECT_EQ(machine_.MachPeek(0x511), 0x12);
  // Each interrupt vector takes four bytes, so vector 8 lies at 0x20; its low byte must match the
  // saved copy.
  EXPECT_EQ(machine_.MachPeek(0x512), machine_.MachPeek(0x08 * 4));
  EXPECT_EQ(machine_.MachGetDataSegment(), 0x1234);
  machine_.MachShutdown();
  for (uint32_t a = 0x510; a < 0x51E; ++a) EXPECT_EQ(machine_.MachPeek(a), 0);
}

TEST_F(PcHardwareTest, TimerTrapReportsEachElapsedIntervalOnce) {
  SystemClock clock;
  constexpr MachineTime ms = kNanosecondsPerMillisecond;
  MachineTime start = 5000 * ms;
  // The interval is in seconds: armed at 5000 ms, it first falls due at 7000 ms.
  clock.SetInterval(2);
  clock.Arm(start);
  EXPECT_EQ(clock.NextDeadline(), start + 2000 * ms);
  EXPECT_FALSE(clock.Service(start + 1900 * ms));
  EXPECT_FALSE(clock.TakeElapsed());
  EXPECT_TRUE(clock.Service(start + 2000 * ms));
  EXPECT_TRUE(clock.TakeElapsed());
  EXPECT_FALSE(clock.TakeElapsed());
  EXPECT_FALSE(clock.Service(start + 3900 * ms));
  // The next interval counts from the due time of the first, so it ends at 4000 ms after the
  // start. Its event is left untaken, so that disarming can be seen to drop it.
  EXPECT_TRUE(clock.Service(start + 4100 * ms));
  clock.Disarm();
  EXPECT_FALSE(clock.Service(start + 9000 * ms));
  EXPECT_FALSE(clock.TakeElapsed());
}

TEST_F(PcHardwareTest, TimerTrapHookCountsFromArming) {
  // An interval of 1000 seconds cannot run out during the test, so the poll must answer false.
  EXPECT_TRUE(machine_.MachTimerTrap(timer_trap::kSetInterval, 1000));
  EXPECT_TRUE(machine_.MachTimerTrap(timer_trap::kArm, 0));
  EXPECT_FALSE(machine_.MachTimerTrap(timer_trap::kPoll, 0));
  EXPECT_TRUE(machine_.MachTimerTrap(timer_trap::kDisarm, 0));
}

TEST_F(PcHardwareTest, SoundQueueHoldsThirtyTwoTonesAndPlaysThemInTime) {
  std::atomic<bool> eventFlag{false};
  SystemClock clock;
  Speaker speaker;
  PortSpace ports;
  AttachStandardPorts(ports, clock, speaker);
  SoundQueue queue(eventFlag, ports);
  constexpr MachineTime ms = kNanosecondsPerMillisecond;
  MachineTime start = 1000 * ms;
  // Asks for an event when the count of waiting tones falls below 2.
  queue.State(music_state::kWatch, 2);
  // A length of 400 lasts one second, so one unit is 2.5 ms and the 40 used below is 0.1 s.
  EXPECT_TRUE(queue.Append(440, 400, true, start));  // starts at once: 1 s
  // The tone sounding holds one of the 32 places.
  for (int i = 0; i < SoundQueue::kCapacity - 1; ++i) {
    ASSERT_TRUE(queue.Append(i % 2 ? 0 : 880, 40, true, start));  // 0.1 s each, half rests
  }
  EXPECT_TRUE(queue.Full());
  EXPECT_FALSE(queue.Append(440, 40, true, start));
  // One second for the first tone and 31 * 0.1 s for the rest make 4.1 s.
  EXPECT_EQ(queue.QueueEnd(start), start + 4100 * ms);
  // Rests and the tone now sounding are left out of the count. Of the 31 waiting entries, those
  // with even i are tones, which makes 16.
  EXPECT_EQ(queue.State(music_state::kCount, 0), 16);
  EXPECT_EQ(ports.In(0x61) & 0x03, 0x03);
  queue.Service(start + 1050 * ms);  // the first queued tone sounds
  EXPECT_FALSE(queue.Full());
  EXPECT_EQ(queue.State(music_state::kCount, 0), 15);
  EXPECT_EQ(queue.State(music_state::kPoll, 0), 0);
  // Entry i starts at 1000 + 100 * i ms, so at 3450 ms the entries 26, 28 and 30 are the tones
  // still waiting.
  queue.Service(start + 3450 * ms);  // tones 0..24 have started
  EXPECT_EQ(queue.State(music_state::kCount, 0), 3);
  EXPECT_EQ(queue.State(music_state::kPoll, 0), 0);
  queue.Service(start + 3850 * ms);
  // Entry 28 began at 3800 ms, leaving only 30. The count went from 3 to 1 and so passed below 2,
  // which raises the event.
  EXPECT_EQ(queue.State(music_state::kCount, 0), 1);
  EXPECT_TRUE(eventFlag.load());
  EXPECT_EQ(queue.State(music_state::kPoll, 0), 1);
  EXPECT_EQ(queue.State(music_state::kPoll, 0), 0);
  queue.Service(start + 10000 * ms);
  EXPECT_EQ(ports.In(0x61) & 0x03, 0);
  EXPECT_EQ(queue.State(music_state::kCount, 0), 0);
  EXPECT_EQ(queue.State(music_state::kPoll, 0), 0);  // 1 to 0 is not falling below 2
}

TEST_F(PcHardwareTest, AbsentDevicesAnswerAsAbsent) {
  EXPECT_EQ(machine_.MachPenRead(0), -1);
  EXPECT_EQ(machine_.MachPenRead(5), 0);
  EXPECT_EQ(machine_.MachPenRead(9), 1);
  EXPECT_EQ(machine_.MachPrinterOut('A', 1), 1);
  EXPECT_FALSE(machine_.MachPrintScreen());
  int status = 0;
  EXPECT_FALSE(machine_.MachCommOpen(1, nullptr, &status));
  EXPECT_EQ(status, comm_status::kNotPresent);
  // Starting from 99 shows that the call writes the 0 itself; the banner flag below starts as true
  // for the same reason.
  uint32_t bytes = 99;
  EXPECT_TRUE(machine_.MachCommBuffers(0, false, &bytes));
  EXPECT_EQ(bytes, 0u);
  EXPECT_TRUE(machine_.MachCommBuffers(0, true, &bytes));
  EXPECT_FALSE(machine_.MachCommBuffers(32768, true, &bytes));
  bool always = true;
  EXPECT_NE(std::string(machine_.MachExtraBanner(&always)).find("okbasic"), std::string::npos);
  EXPECT_FALSE(always);
}

}  // namespace
}  // namespace okb

namespace okb {
namespace {

TEST_F(PcHardwareTest, AttachedPrintersReceiveCharactersAndShowInTheBiosDataArea) {
  std::string printed;
  // The callback's 0 becomes the result of MachPrinterOut, where 1 means that no printer answered.
  machine_.AttachPrinter(1, [&](uint8_t c) {
    printed += static_cast<char>(c);
    return 0;
  });
  EXPECT_EQ(machine_.MachPrinterOut('H', 1), 0);
  EXPECT_EQ(machine_.MachPrinterOut('I', 2), 1);
  EXPECT_EQ(machine_.MachPeek(0x408) | machine_.MachPeek(0x409) << 8, 0x378);
  // The top two bits of this byte count the printers, so one attached printer gives 1.
  EXPECT_EQ(machine_.MachPeek(0x411) >> 6, 1);
  machine_.MachWriteScreenChar('X', 7, 1, 1);
  EXPECT_TRUE(machine_.MachPrintScreen());
  EXPECT_EQ(printed.substr(0, 3), "HX ");
  // The H comes first, then 25 rows of 80 characters, each followed by a carriage return and a
  // line feed: 1 + 25 * 82 = 2051.
  EXPECT_EQ(printed.size(), 1u + 25 * 82);
  // Index 0 is the H and 1 to 80 are the first row, so its line end begins at 81 and the second
  // row at 83.
  EXPECT_EQ(printed.substr(81, 3), "\r\n ");
}

TEST_F(PcHardwareTest, InitAndShutdownCanRepeat) {
  EXPECT_TRUE(machine_.MachInit());
  EXPECT_TRUE(machine_.MachInit());
  EXPECT_TRUE(machine_.MachShellEnter());
  EXPECT_TRUE(machine_.MachShellLeave());
  // A second shutdown in a row must do no harm, and the machine must still start again afterwards.
  machine_.MachShutdown();
  machine_.MachShutdown();
  EXPECT_TRUE(machine_.MachInit());
}

}  // namespace
}  // namespace okb
