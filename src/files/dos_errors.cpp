// The BASIC errors of the host DOS layer's error and critical-error codes.
#include "files/dos_errors.h"

#include "base/dos_services.h"
#include "base/errors.h"
#include "base/interp.h"
#include "files/file_variables.h"

namespace okb {

namespace {

// BASIC errors by critical-error code (0-12); a disk that is not ready differs from a device.
constexpr uint8_t kCriticalErrors[13] = {
    kDiskWriteProtected, kDeviceUnavailable, kDiskNotReady,   kDeviceIoError, kDeviceIoError,
    kDeviceIoError,      kDeviceIoError,     kDiskMediaError, kDeviceIoError, kOutOfPaper,
    kDeviceFault,        kDeviceIoError,     kDeviceIoError};

}  // namespace

void ClearDeviceError(Interp& in) {
  in.mem.SetByte(fv::ErdevText, 0);
  // The descriptor is a length byte followed by an address word. The address is set even for the
  // empty text, so the descriptor is complete from the start.
  in.mem.SetWord(fv::ErdevText + 1, fv::ErdevTextChars);
}

void RaiseCriticalError(Interp& in) {
  const DataArea& m = in.mem;
  DosServices& dos = in.files.dos;
  int code = dos.criticalError;
  // The drive goes in the high byte and the code in the low one: code 2 on drive 1 gives 0102h,
  // the text "B:" and the disk-not-ready error.
  m.SetWord(fv::ErdevValue, static_cast<uint16_t>(dos.criticalDrive << 8 | (code & 0xFF)));
  m.SetByte(fv::ErdevTextChars, static_cast<uint8_t>('A' + dos.criticalDrive));
  m.SetByte(fv::ErdevTextChars + 1, ':');
  m.SetByte(fv::ErdevText, 2);
  m.SetWord(fv::ErdevText + 1, fv::ErdevTextChars);
  // The range test guards the table index; a code outside 0 to 12 becomes a device I/O error.
  RaiseError(in, code >= 0 && code <= 12 ? kCriticalErrors[code] : uint8_t{kDeviceIoError});
}

void RaiseFileError(Interp& in, int dosError) {
  // No case needs a break, because none of the raising calls returns.
  switch (dosError) {
    case kDosCritical:
      RaiseCriticalError(in);
    case kDosFileNotFound:
      RaiseError(in, kFileNotFound);
    case kDosPathNotFound:
      RaiseError(in, kPathNotFound);
    case kDosTooManyOpenFiles:
      RaiseError(in, kTooManyFiles);
    case kDosAccessDenied:
      RaiseError(in, kPathFileAccessError);
    case kDosInvalidAccess:
      RaiseError(in, kDeviceUnavailable);
    default:
      RaiseError(in, kDeviceIoError);
  }
}

void RaiseDirectoryError(Interp& in, int dosError) {
  // Critical errors go first so that ERDEV is recorded before the error is raised.
  if (dosError == kDosCritical) RaiseCriticalError(in);
  RaiseError(in, dosError == kDosAccessDenied ? kPathFileAccessError : kPathNotFound);
}

}  // namespace okb
