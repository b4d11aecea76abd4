// The file layer's byte interface to every file and device.
#pragma once

#include <cstdint>
#include <span>

namespace okb {

struct Interp;

// The file layer's byte interface. `CurrentFile` (files/file_variables.h) selects the console
// (0), the first printer (0xFFFF) or a file control block, and every statement reads and
// writes through these.

inline constexpr uint16_t kConsoleFile = 0;
inline constexpr uint16_t kPrinterFile = 0xFFFF;

// Writes one byte to the current file (the console path for file 0).
void WriteChar(Interp& in, uint8_t c);
void WriteText(Interp& in, const char* text);
// Writes `count` bytes to the current file as that many WriteChar calls would; a disk file
// takes them through its buffer in runs.
void WriteBytes(Interp& in, const uint8_t* bytes, uint32_t count);
// The text of `count` bytes at `address` in the data area (wrapping at the top as WriteChar of
// each byte would).
void WriteAreaBytes(Interp& in, uint16_t address, uint16_t count);
// Carriage return then line feed.
void NewLine(Interp& in);
// Next byte of the current file, or -1 at its end (a 1Ah in a disk text file ends it too).
// Honours a pushed-back byte. Reading past a random record is "FIELD overflow".
int ReadChar(Interp& in);
// Gives one byte back to the current file; the next ReadChar returns it.
void PushBackChar(Interp& in, uint8_t c);
// The bytes the next ReadChar calls return straight from a disk file's buffer as it stands;
// empty when the next byte needs a ReadChar (another device, a byte given back, a refill, the
// end of the file). TakeBufferedInput moves past `count` of them, as that many ReadChar calls
// do.
std::span<const uint8_t> BufferedInput(Interp& in);
// The same bytes up to the end of what the buffer holds, an end-of-file byte among them, for a
// caller that takes no control character.
std::span<const uint8_t> BufferedBytes(Interp& in);
void TakeBufferedInput(Interp& in, uint16_t count);
// Output column (0 = line start) and line width (255 = no wrapping) of the current file.
uint8_t CurrentFileColumn(Interp& in);
uint8_t CurrentFileWidth(Interp& in);

// `#n,` at the start of PRINT #, WRITE #, INPUT #, LINE INPUT #: entered with the text
// pointer on the '#' (which may be missing); parses the number and the comma and returns with
// the text pointer on the character after the comma. The file must be open in
// `requiredMode` (kModeInput or kModeOutput, files/file_control_block.h) or random, else
// "Bad file mode" (#0: "Bad file number"). Makes it the current file.
void SelectFileFromText(Interp& in, uint8_t requiredMode);
// The same check for a file number already evaluated (INPUT$(n, #f)).
void SelectFileNumber(Interp& in, int number, uint8_t requiredMode);

// Parses `[#]n` (an integer 0-255, else "Illegal function call") at the text pointer.
uint8_t ParseFileNumber(Interp& in);
// Whether file n is at its end, as EOF(n) answers: never for #0, "Bad file mode" when n is
// not open.
bool FileAtEnd(Interp& in, uint8_t number);
// The address of file n's control block, 0 if it has none (VARPTR(#n)).
uint16_t FileBlockAddress(Interp& in, int number);

// Opens file `number` (0 for program files: `.BAS` is then the default extension) in
// kModeInput, kModeOutput, kModeAppend or kModeRandom on the name held by the string
// descriptor `nameDescriptor` (released here). `recordLength` 0 means the default.
void OpenFile(Interp& in, uint8_t number, uint8_t mode, uint16_t nameDescriptor,
              uint16_t recordLength);
// Makes an open file current without checks (program files on #0).
void SelectFile(Interp& in, uint8_t number);
// Closes file n; nothing happens when it is not open. Honours FileKeepFlags.
void CloseFile(Interp& in, int number);
// Closes every file from the highest number down to 0.
void CloseAllFiles(Interp& in);
// The same on the way out of the interpreter, where nothing could handle an error: a file that
// fails on its last write is closed all the same and the others still are. Returns the number
// of the first error met, 0 when every file closed cleanly.
uint8_t CloseAllFilesAtExit(Interp& in);

// The clean-up every I/O statement ends with: releases a block whose OPEN failed, closes
// file 0 and selects the console again, unless a program load is in progress.
void EndIoStatement(Interp& in);
// The same for a statement abandoned by an error or a stop. A program file (#0) on a device that
// fails as it closes is closed all the same and raises nothing: its error would replace the
// error or the stop being handled (a break would turn into an error that ON ERROR traps).
void EndAbandonedIoStatement(Interp& in);

// The "Ok" prompt ends a line the first printer has started (files/printer_device.cpp).
void EndPrinterLine(Interp& in);

// Start-up of the I/O system: empties the block list, the ERDEV state and the device states.
void InitialiseFiles(Interp& in);

}  // namespace okb
