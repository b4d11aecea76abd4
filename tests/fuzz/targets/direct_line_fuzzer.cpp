// A line typed in direct mode: once tokenised and listed, its listing tokenises to bytes that
// list and tokenise back to themselves (typed text may have forms the lister does not give
// back, such as blanks it leaves out or adds, or "5D-3" listed as ".005#"), wherever the
// listing rules promise it; and then it runs (or is stored) without harm.
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "../fuzz_session.h"
#include "base/errors.h"
#include "base/fixed_variables.h"
#include "program/char_fetch.h"
#include "program/lister.h"
#include "program/program_variables.h"
#include "program/tokenizer.h"
#include "program/tokens.h"
#include "screen/console_variables.h"

namespace {

using okb::fuzz::AsText;
using okb::fuzz::FuzzSession;

// Printable text without the characters a typed line cannot hold.
bool PlainLine(std::string_view line) {
  for (char c : line) {
    if (static_cast<unsigned char>(c) < ' ' || static_cast<unsigned char>(c) > '~') return false;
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

// Whether the single constant at `constant` lists as text that scans to another single.
bool ScansToAnotherSingle(okb::Interp& in, const uint8_t* constant) {
  std::vector<uint8_t> alone(constant, constant + 5);
  std::vector<uint8_t> again = Crunch(in, List(in, alone));
  return again.size() == alone.size() && again[0] == alone[0] && again != alone;
}

// Whether the keyword token at `at` lists with E or D first.
bool ListsAsExponentLetter(okb::Interp& in, const std::vector<uint8_t>& text, size_t at) {
  uint8_t c = text[at];
  if (c < 0x80) return false;
  bool prefixed =
      c == okb::token::kPrefixFF || c == okb::token::kPrefixFE || c == okb::token::kPrefixFD;
  size_t length = prefixed ? 2 : 1;
  if (at + length > text.size()) return false;
  std::string name = List(in, {text.begin() + at, text.begin() + at + length});
  return !name.empty() && (name[0] == 'E' || name[0] == 'D');
}

// Whether the listing rules promise that the listing of `text` tokenises back to it. They do
// not for a single-precision constant whose listing scans to another single, as seven digits
// do not tell every single apart (the 1024 apart singles 8900967424 and 8900968448 both list
// as 8.900968E+09), nor for a constant followed by another, by a type character or by an
// exponent letter, directly or after blanks (which the scanner skips), as the listing runs
// them into it: the single 2.4 and the single 0 of "2.4.L" list as "2.40!L"; the double and
// the "#" of "1D20##" as "1D+20#", which scans as the double alone; the integer 1113 and the
// name DI of "1113%DI" as "1113DI", which scans as the double 1113 and a name I; the integers
// of "11% 1S" as "11 1S", which scans as 111. A keyword listed with a first letter E or D
// runs into a constant before it the same way: the single .0708 and ERROR of ".0708EError"
// list as ".0708 ERROR", whose E the scanner takes as the constant's exponent (only an E
// before L or Q, as in ELSE and EQV, ends a number).
bool ListingComesBack(okb::Interp& in, const std::vector<uint8_t>& text) {
  namespace constant = okb::constant;
  bool inString = false;
  bool inData = false;
  bool afterConstant = false;
  for (size_t i = 0; i < text.size(); ++i) {
    uint8_t c = text[i];
    bool isConstant = !inString && !inData && okb::IsConstantCode(c);
    bool runsIntoNumber = c == '#' || c == '!' || c == '%' || c == 'D' || c == 'E' ||
                          (afterConstant && !isConstant && ListsAsExponentLetter(in, text, i));
    if ((isConstant || runsIntoNumber) && afterConstant) return false;
    if (isConstant && c == constant::kSingle && ScansToAnotherSingle(in, &text[i])) return false;
    if (c != ' ') afterConstant = isConstant;
    if (c == '"') {
      inString = !inString;
    } else if (inString) {
    } else if (c == okb::token::kRem) {
      return true;  // the rest of the line is text as typed
    } else if (inData) {
      inData = c != ':';
    } else if (c == okb::token::kData) {
      inData = true;
    } else if (isConstant) {
      i += okb::ConstantValueLength(c);
    } else if (c == okb::token::kPrefixFF || c == okb::token::kPrefixFE ||
               c == okb::token::kPrefixFD) {
      ++i;
    }
  }
  return true;
}

// Tokenises and lists in the direct-mode buffers and in free memory at 8000h, where the line
// entered next does not look.
void CheckRoundTrip(okb::Interp& in, std::string_view line) {
  try {
    std::vector<uint8_t> typed = Crunch(in, line);
    if (!ListingComesBack(in, typed)) return;
    std::string listed = List(in, typed);
    if (listed.size() > 250) return;
    std::vector<uint8_t> tokens = Crunch(in, listed);
    if (!ListingComesBack(in, tokens)) return;
    std::string again = List(in, tokens);
    if (again.size() > 250) return;
    if (Crunch(in, again) != tokens || again != listed) {
      std::fprintf(stderr, "listing \"%s\" tokenises to text listing as \"%s\"\n", listed.c_str(),
                   again.c_str());
      std::abort();
    }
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
  FuzzSession session;
  if (PlainLine(line)) CheckRoundTrip(session.in(), line);
  session.Enter(line);
  session.Enter("LIST");
  return 0;
}
