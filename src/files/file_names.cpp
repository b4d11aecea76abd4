// File specifications: device names, drives, and names normalised to DOS 8.3 form.
#include "files/file_names.h"

#include <string>

#include "base/dos_services.h"
#include "base/errors.h"
#include "base/interp.h"
#include "files/file_variables.h"

namespace okb {

namespace {

// In search order; index i holds device code 0xFF - i.
constexpr const char* kDeviceNames[kDeviceCount] = {"KYBD", "SCRN", "CONS", "LPT1", "LPT2",
                                                    "LPT3", "COM1", "COM2", "COM3", "COM4"};

uint8_t Upper(uint8_t c) {
  return c >= 'a' && c <= 'z' ? static_cast<uint8_t>(c - 32) : c;
}

bool IsSeparator(uint8_t c) {
  return c == '\\' || c == '/';
}

}  // namespace

// Only the first colon counts: one character before it is a drive letter, and anything longer must
// be a device name.
uint8_t ParseFileSpec(Interp& in, const uint8_t* name, uint8_t length) {
  const DataArea& m = in.mem;
  int colon = -1;
  for (int i = 0; i < length; ++i) {
    if (name[i] == ':') {
      colon = i;
      break;
    }
  }
  // Stored before any check, so a name without a colon reads as a disk file on the current drive.
  m.SetByte(fv::ParsedDeviceCode, kDiskDevice);
  m.SetByte(fv::ParsedDrive, 0);
  if (colon < 0) return kDiskDevice;
  if (colon == 0) RaiseError(in, kBadFileName);
  if (colon == 1) {
    uint8_t letter = Upper(name[0]);
    if (letter < 'A' || letter > 'Y') RaiseError(in, kBadFileName);
    // Counted from 1 because 0 means the current drive: "b:" stores 2.
    m.SetByte(fv::ParsedDrive, static_cast<uint8_t>(letter - 'A' + 1));
    return kDiskDevice;
  }
  for (int d = 0; d < kDeviceCount; ++d) {
    const char* device = kDeviceNames[d];
    // Every device name has four letters, so a colon at index 4 also keeps the comparison inside
    // the prefix.
    bool same = colon == 4;
    for (int i = 0; same && i < 4; ++i) same = Upper(name[i]) == device[i];
    if (!same) continue;
    int optionLength = length - colon - 1;
    // At most 63 option characters fit, since the ending NUL takes the last byte.
    if (optionLength >= fv::kDeviceOptionTextSize) RaiseError(in, kBadFileName);
    for (int i = 0; i < optionLength; ++i)
      m.SetByte(Offset(fv::DeviceOptionText, i), name[colon + 1 + i]);
    m.SetByte(Offset(fv::DeviceOptionText, optionLength), 0);
    // "LPT1" is at index 3, which gives 0xFC, kFirstPrinterDevice.
    uint8_t code = static_cast<uint8_t>(0xFF - d);
    m.SetByte(fv::ParsedDeviceCode, code);
    return code;
  }
  RaiseError(in, kBadFileName);
}

// The drive is read from the name itself, not from ParsedDrive. "b:sub\prog" with the default
// extension gives the path "B:sub\PROG.BAS".
bool NormaliseFileName(Interp& in, const uint8_t* name, uint8_t length, bool defaultExtension) {
  const DataArea& m = in.mem;
  std::string path;
  int start = 0;
  if (length >= 2 && name[1] == ':') {
    path += static_cast<char>(Upper(name[0]));
    path += ':';
    start = 2;
  } else {
    // CurrentDrive counts from 0 for A:, unlike ParsedDrive.
    path += static_cast<char>('A' + in.files.dos.CurrentDrive());
    path += ':';
  }
  int nameStart = start;
  for (int i = start; i < length; ++i) {
    if (IsSeparator(name[i])) nameStart = i + 1;
  }
  // Directories are copied as typed, neither upper-cased nor cut to 8.3.
  for (int i = start; i < nameStart; ++i) {
    if (name[i] < 0x20) RaiseError(in, kBadFileName);
    path += static_cast<char>(name[i]);
  }
  // "." and ".." name folders and stay as they are.
  int nameLength = length - nameStart;
  if ((nameLength == 1 || nameLength == 2) && name[nameStart] == '.' && name[length - 1] == '.') {
    path.append(reinterpret_cast<const char*>(name + nameStart), nameLength);
    path += '\\';
    // Leaves the loop below nothing to read, so the normalised name stays empty.
    nameStart = length;
  }
  // The 8.3 name part: extra characters of either field are dropped, '*' fills its field.
  std::string base, extension;
  bool wildcard = false;
  bool inExtension = false;
  bool sawDot = false;
  for (int i = nameStart; i < length; ++i) {
    uint8_t c = name[i];
    if (c < 0x20) RaiseError(in, kBadFileName);
    // Only the first dot splits the name; later ones are dropped, so "a.b.c" becomes "A.BC".
    if (c == '.' && !inExtension) {
      inExtension = true;
      sawDot = true;
      continue;
    }
    if (c == '.') continue;
    std::string& field = inExtension ? extension : base;
    size_t limit = inExtension ? 3 : 8;
    if (c == '*') {
      wildcard = true;
      while (field.size() < limit) field += '?';
      continue;
    }
    if (c == '?') wildcard = true;
    if (field.size() < limit) field += static_cast<char>(Upper(c));
  }
  // The long name keeps the typed case and length that the 8.3 form loses.
  in.files.longName.assign(reinterpret_cast<const char*>(name + nameStart), length - nameStart);
  if (!sawDot && defaultExtension && !base.empty()) in.files.longName += ".BAS";
  std::string shortName = base;
  if (sawDot && !extension.empty()) shortName += "." + extension;
  // A trailing dot holds back the default: "prog." becomes "PROG".
  if (!sawDot && defaultExtension && !base.empty()) shortName += ".BAS";
  path += shortName;
  // Leaves room for the NUL, so the longest path is 127 characters.
  if (path.size() >= fv::kDosPathBufferSize) RaiseError(in, kBadFileName);
  for (size_t i = 0; i < path.size(); ++i)
    m.SetByte(Offset(fv::DosPathBuffer, i), static_cast<uint8_t>(path[i]));
  m.SetByte(Offset(fv::DosPathBuffer, path.size()), 0);
  // Clears the tail of a longer earlier name; 8 + 1 + 3 characters fill the 12 bytes, and the
  // extra one stays NUL.
  m.Fill(fv::NormalisedName, 0, fv::kNormalisedNameSize + 1);
  for (size_t i = 0; i < shortName.size(); ++i)
    m.SetByte(Offset(fv::NormalisedName, i), static_cast<uint8_t>(shortName[i]));
  return wildcard;
}

bool NormalisedNameEmpty(Interp& in) {
  return in.mem.Byte(fv::NormalisedName) == 0;
}

}  // namespace okb
