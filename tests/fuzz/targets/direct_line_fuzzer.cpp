// A line typed in direct mode: once tokenised and listed, its listing tokenises to bytes that
// list and tokenise back to themselves (typed text may have forms the lister does not give
// back, such as blanks it leaves out or adds), and then it runs (or is stored) without harm.
#include <cstring>
#include <string>
#include <vector>

#include "../fuzz_session.h"
#include "base/errors.h"
#include "base/fixed_variables.h"
#include "program/lister.h"
#include "program/program_variables.h"
#include "program/tokenizer.h"
#include "screen/console_variables.h"

namespace {

using okb::fuzz::AsText;
using okb::fuzz::FuzzSession;

// Printable text without the characters a typed line cannot hold, and without digits: a
// number may list in a form that scans to a neighbouring value (".005#" for 5D-3), which
// the number scanner's own target covers.
bool PlainLine(std::string_view line) {
  for (char c : line) {
    if (static_cast<unsigned char>(c) < ' ' || static_cast<unsigned char>(c) > '~') return false;
    if (c >= '0' && c <= '9') return false;
  }
  return !line.empty() && line.size() <= 200;
}

std::vector<uint8_t> Crunch(okb::Interp& in, std::string_view text) {
  std::memcpy(in.mem.At(okb::fv::LineInputBuffer), text.data(), text.size());
  in.mem.SetByte(static_cast<uint16_t>(okb::fv::LineInputBuffer + text.size()), 0);
  uint16_t length = okb::CrunchLine(in, okb::fv::LineInputBuffer);
  const uint8_t* stored = in.mem.At(okb::fv::DirectModeBuffer);
  return {stored, stored + length - 5};
}

// The listing of token text, as LIST shows a stored line.
std::string List(okb::Interp& in, const std::vector<uint8_t>& text) {
  constexpr uint16_t kRecord = 0x8000;
  in.mem.SetWord(kRecord, static_cast<uint16_t>(kRecord + 5 + text.size()));
  in.mem.SetWord(kRecord + 2, 10);
  std::memcpy(in.mem.At(kRecord + 4), text.data(), text.size());
  in.mem.SetByte(static_cast<uint16_t>(kRecord + 4 + text.size()), 0);
  uint16_t length = okb::ExpandLine(in, kRecord);
  return std::string(in.program.lineBuffer.begin(), in.program.lineBuffer.begin() + length);
}

void CheckRoundTrip(std::string_view line) {
  FuzzSession session;
  okb::Interp& in = session.in();
  try {
    std::string listed = List(in, Crunch(in, line));
    if (listed.size() > 250) return;
    std::vector<uint8_t> tokens = Crunch(in, listed);
    std::string again = List(in, tokens);
    if (again.size() > 250) return;
    if (Crunch(in, again) != tokens || again != listed) __builtin_trap();
  } catch (const okb::BasicError&) {
  }
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  okb::fuzz::PrepareFuzzProcess();
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  std::string_view line = AsText(data, size);
  if (PlainLine(line)) CheckRoundTrip(line);
  FuzzSession session;
  session.Enter(line);
  session.Enter("LIST");
  return 0;
}
