// PLAY's commands: from note letters, lengths and tempo to the tones sent to the machine.
#include "sound_events/play_commands.h"

#include "base/errors.h"
#include "base/interp.h"
#include "sound_events/event_trap_variables.h"

namespace okb {
namespace {

constexpr int kHighestOctave = 6;
constexpr uint16_t kLongestLength = 64;
constexpr uint16_t kLowestTempo = 32;
constexpr uint16_t kHighestTempo = 255;
constexpr uint16_t kHighestNoteNumber = 84;
constexpr uint32_t kUnitsPerWholeMinute = 96000;  // 400 units a second, 4 quarters, 60 s
constexpr uint8_t kLegato = 1;
constexpr uint8_t kStaccato = 2;
constexpr uint8_t kNormal = 3;
constexpr int kForeground = 0;
constexpr int kBackground = 1;

// The top octave in hertz, C to B.
constexpr uint16_t kTopOctave[12] = {4186, 4435, 4699, 4978, 5274, 5588,
                                     5920, 6272, 6645, 7040, 7459, 7902};

// For A..G: the semitone (1 = C .. 12 = B) of the flat, the natural and the sharp; 0 where
// there is none (C flat, B sharp, E sharp, F flat). A flat is the G sharp of the same octave.
constexpr uint8_t kNoteSemitones[7][3] = {
    {9, 10, 11}, {11, 12, 0}, {0, 1, 2}, {2, 3, 4}, {4, 5, 0}, {0, 6, 7}, {7, 8, 9},
};

[[noreturn]] void Illegal(Interp& in) {
  RaiseError(in, kIllegalFunctionCall);
}

uint8_t State(Interp& in, uint16_t address) {
  return in.mem[address];
}

// A required number within [lowest, highest] (the whole 16-bit value: negatives are out).
uint16_t InRange(Interp& in, MacroNumber number, uint16_t lowest, uint16_t highest) {
  if (!number.given || number.value < lowest || number.value > highest) Illegal(in);
  return number.value;
}

// The top octave's frequency shifted down, rounded by the last bit shifted out.
int Frequency(int semitone, int octave) {
  int shift = kHighestOctave - octave;
  uint16_t top = kTopOctave[semitone - 1];
  if (shift == 0) return top;
  return (top >> shift) + ((top >> (shift - 1)) & 1);
}

void Send(Interp& in, int frequency, uint32_t duration, bool marker) {
  int mode = State(in, fv::PlayBackground) != 0 ? kBackground : kForeground;
  if (!in.machine.MachSound(mode, frequency, static_cast<uint16_t>(duration), marker)) {
    Illegal(in);
  }
}

// A note (frequency 0 for a rest) of `length` with the dots that follow it: the sounding
// part, then the articulation's silence. The two add up to the note's whole duration, so the
// music keeps its tempo.
void PlayTone(Interp& in, int frequency, uint16_t length) {
  uint32_t duration = kUnitsPerWholeMinute / (uint32_t{State(in, fv::PlayTempo)} * length);
  while (MacroTakeChar(in, '.')) {
    duration = duration * 3 / 2;
    if (duration > 0xFFFF) Illegal(in);
  }
  if (duration == 0) return;
  uint8_t articulation = State(in, fv::PlayArticulation);
  if (frequency == 0 || articulation == kLegato) {
    Send(in, frequency, duration, true);
  } else {
    uint32_t sounding = duration * (articulation == kStaccato ? 3 : 7) >> articulation;
    if (sounding == 0) sounding = 1;
    Send(in, frequency, sounding, true);
    if (duration > sounding) Send(in, 0, duration - sounding, false);
  }
  // The break key ends a foreground wait early; the rest of the string is not played.
  if (in.machine.MachBreakPending()) MacroAbandon(in);
}

void Note(Interp& in, uint8_t letter) {
  int accidental = 1;
  if (MacroTakeChar(in, '#') || MacroTakeChar(in, '+')) {
    accidental = 2;
  } else if (MacroTakeChar(in, '-')) {
    accidental = 0;
  }
  int semitone = kNoteSemitones[letter - 'A'][accidental];
  if (semitone == 0) Illegal(in);
  MacroNumber length = ReadMacroNumber(in);
  if (length.given && length.value > kLongestLength) Illegal(in);
  uint8_t noteLength = length.given && length.value != 0 ? static_cast<uint8_t>(length.value)
                                                         : State(in, fv::PlayDefaultLength);
  in.mem.SetByte(fv::PlayNoteLength, noteLength);
  PlayTone(in, Frequency(semitone, State(in, fv::PlayOctave)), noteLength);
}

void NoteA(Interp& in, MacroNumber) {
  Note(in, 'A');
}
void NoteB(Interp& in, MacroNumber) {
  Note(in, 'B');
}
void NoteC(Interp& in, MacroNumber) {
  Note(in, 'C');
}
void NoteD(Interp& in, MacroNumber) {
  Note(in, 'D');
}
void NoteE(Interp& in, MacroNumber) {
  Note(in, 'E');
}
void NoteF(Interp& in, MacroNumber) {
  Note(in, 'F');
}
void NoteG(Interp& in, MacroNumber) {
  Note(in, 'G');
}

// N0 rests for the current length; N1..N84 are C of octave 0 to B of octave 6.
void NoteNumber(Interp& in, MacroNumber number) {
  uint16_t n = InRange(in, number, 0, kHighestNoteNumber);
  uint8_t length = State(in, fv::PlayDefaultLength);
  in.mem.SetByte(fv::PlayNoteLength, length);
  PlayTone(in, n == 0 ? 0 : Frequency((n - 1) % 12 + 1, (n - 1) / 12), length);
}

void Octave(Interp& in, MacroNumber number) {
  in.mem.SetByte(fv::PlayOctave, static_cast<uint8_t>(InRange(in, number, 0, kHighestOctave)));
}

void OctaveDown(Interp& in, MacroNumber) {
  uint8_t octave = State(in, fv::PlayOctave);
  if (octave > 0) in.mem.SetByte(fv::PlayOctave, static_cast<uint8_t>(octave - 1));
}

void OctaveUp(Interp& in, MacroNumber) {
  uint8_t octave = State(in, fv::PlayOctave);
  if (octave < kHighestOctave) in.mem.SetByte(fv::PlayOctave, static_cast<uint8_t>(octave + 1));
}

void Length(Interp& in, MacroNumber number) {
  in.mem.SetByte(fv::PlayDefaultLength,
                 static_cast<uint8_t>(InRange(in, number, 1, kLongestLength)));
}

void Tempo(Interp& in, MacroNumber number) {
  in.mem.SetByte(fv::PlayTempo,
                 static_cast<uint8_t>(InRange(in, number, kLowestTempo, kHighestTempo)));
}

// P0 does nothing.
void Pause(Interp& in, MacroNumber number) {
  uint16_t length = InRange(in, number, 0, kLongestLength);
  if (length == 0) return;
  PlayTone(in, 0, length);
}

// MF, MB, ML, MS, MN.
void Mode(Interp& in, MacroNumber) {
  switch (MacroNextChar(in)) {
    case 'F':
      in.mem.SetByte(fv::PlayBackground, 0);
      return;
    case 'B':
      in.mem.SetByte(fv::PlayBackground, 1);
      return;
    case 'L':
      in.mem.SetByte(fv::PlayArticulation, kLegato);
      return;
    case 'S':
      in.mem.SetByte(fv::PlayArticulation, kStaccato);
      return;
    case 'N':
      in.mem.SetByte(fv::PlayArticulation, kNormal);
      return;
    default:
      Illegal(in);
  }
}

constexpr MacroCommand kCommands[] = {
    {'A', false, NoteA},          {'B', false, NoteB},     {'C', false, NoteC},
    {'D', false, NoteD},          {'E', false, NoteE},     {'F', false, NoteF},
    {'G', false, NoteG},          {'N', true, NoteNumber}, {'O', true, Octave},
    {'<', false, OctaveDown},     {'>', false, OctaveUp},  {'L', true, Length},
    {'T', true, Tempo},           {'P', true, Pause},      {'M', false, Mode},
    {'X', false, MacroSubstring},
};

}  // namespace

const std::span<const MacroCommand> kPlayCommands = kCommands;

}  // namespace okb
