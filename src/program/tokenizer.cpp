// The tokenizer: a typed line crunched into token text.
#include "program/tokenizer.h"
#include "program/number_scan.h"

#include "base/errors.h"
#include "base/interp.h"
#include "number/accumulator.h"
#include "number/number_text.h"
#include "program/char_fetch.h"
#include "program/keyword_table.h"
#include "program/line_store.h"
#include "program/program_variables.h"
#include "program/tokens.h"

namespace okb {
namespace {

// What a number that follows means.
enum class NumberContext : uint8_t { kConstant = 0, kLineNumber = 1, kName = 0xFF };

uint8_t Upper(uint8_t c) {
  return c >= 'a' && c <= 'z' ? static_cast<uint8_t>(c - 32) : c;
}
bool IsLetter(uint8_t c) {
  return Upper(c) >= 'A' && Upper(c) <= 'Z';
}
bool IsDigit(uint8_t c) {
  return c >= '0' && c <= '9';
}
bool IsNameChar(uint8_t c) {
  return IsLetter(c) || IsDigit(c) || c == '.';
}
bool IsBlankLike(uint8_t c) {
  return c == ' ' || c == '\t' || c == '\n';
}
int HexDigit(uint8_t c) {
  if (IsDigit(c)) return c - '0';
  c = Upper(c);
  return c >= 'A' && c <= 'F' ? c - 'A' + 10 : -1;
}

class Cruncher {
 public:
  Cruncher(Interp& in, uint16_t source) : in_(in), m_(in.mem), source_(source) {}

  uint16_t Run() {
    while (m_[source_] != 0) Step();
    auto tokenBytes = static_cast<uint16_t>(out_ - fv::DirectModeBuffer);
    // The end of line and an empty link, so that the end of a direct line reads as the end
    // of the program.
    m_.Fill(out_, 0, 3);
    in_.textPointer = fv::DirectModeColon;
    return static_cast<uint16_t>(tokenBytes + 5);
  }

 private:
  // Stores one byte of token text; at most 314 fit.
  void Store(uint8_t b) {
    if (--room_ == 0) RaiseError(in_, kLineBufferOverflow);
    m_.SetByte(out_++, b);
  }

  uint8_t Peek(uint16_t ahead = 0) const { return m_[static_cast<uint16_t>(source_ + ahead)]; }

  void CopyRestVerbatim() {
    while (Peek() != 0) Store(m_[source_++]);
  }

  void Step() {
    uint8_t c = Peek();
    if (c == '"') {
      Store(m_[source_++]);
      while (Peek() != 0) {
        uint8_t b = m_[source_++];
        Store(b);
        if (b == '"') break;
      }
      return;
    }
    if (c == ' ') {
      Store(m_[source_++]);
      return;
    }
    if (inData_) {
      Store(m_[source_++]);
      if (c == ':') EndStatement();
      return;
    }
    if (c & 0x80) {
      ++source_;
      return;
    }
    if (c == '?') {
      ++source_;
      StoreKeyword(0, token::kPrint);
      return;
    }
    if (IsLetter(c)) {
      RecogniseKeyword();
      return;
    }
    if (IsDigit(c) || c == '.') {
      StoreNumber();
      return;
    }
    if (c == '&') {
      ++source_;
      if (context_ == NumberContext::kName) context_ = NumberContext::kConstant;
      StoreHexOrOctal();
      return;
    }
    ++source_;
    if (uint8_t op = OperatorToken(c)) {
      StoreOperator(op);
      return;
    }
    bool control = c < 0x20 && c != '\t' && c != '\n';
    Store(control ? ' ' : c);
    if (context_ == NumberContext::kName) context_ = NumberContext::kConstant;
    if (c == ':') EndStatement();
  }

  void EndStatement() {
    inData_ = false;
    context_ = NumberContext::kConstant;
  }

  void StoreOperator(uint8_t op) {
    if (context_ == NumberContext::kName) context_ = NumberContext::kConstant;
    if (op == token::kApostrophe) {
      Store(':');
      Store(token::kRem);
      Store(token::kApostrophe);
      CopyRestVerbatim();
      return;
    }
    Store(op);
  }

  // Stores a keyword token and applies what the keyword implies for the rest of the line.
  void StoreKeyword(uint8_t prefix, uint8_t t) {
    bool lineNumbers = prefix == 0 && IsLineNumberKeyword(t);
    context_ = lineNumbers ? NumberContext::kLineNumber : NumberContext::kConstant;
    if (prefix != 0) {
      Store(prefix);
      Store(t);
      return;
    }
    switch (t) {
      case token::kElse:
        Store(':');
        Store(t);
        break;
      case token::kWhile:
        Store(t);
        Store(token::kPlus);
        break;
      case token::kRem:
        Store(t);
        CopyRestVerbatim();
        break;
      case token::kData:
        Store(t);
        inData_ = true;
        context_ = NumberContext::kLineNumber;
        break;
      default:
        Store(t);
    }
  }

  // Length of `text` when it matches the source at the current position (letters compared
  // in capitals, blanks not skipped), else 0.
  uint16_t MatchLength(const char* text) const {
    uint16_t i = 0;
    for (; text[i] != 0; ++i) {
      uint8_t s = Peek(i);
      if (s == 0 || Upper(s) != static_cast<uint8_t>(text[i])) return 0;
    }
    return i;
  }

  // GO TO with more than one blank and GO SUB with one are GOTO and GOSUB; GO TO with one
  // blank is in the keyword table.
  bool TryGoWithBlanks() {
    if (Upper(Peek()) != 'G' || Upper(Peek(1)) != 'O' || Peek(2) != ' ') return false;
    uint16_t after = 3;
    if (Peek(after) == ' ') {
      while (Peek(after) == ' ') ++after;
      if (Upper(Peek(after)) == 'T' && Upper(Peek(after + 1)) == 'O') {
        source_ = static_cast<uint16_t>(source_ + after + 2);
        StoreKeyword(0, token::kGoto);
        return true;
      }
      return false;
    }
    if (Upper(Peek(3)) == 'S' && Upper(Peek(4)) == 'U' && Upper(Peek(5)) == 'B') {
      source_ = static_cast<uint16_t>(source_ + 6);
      StoreKeyword(0, token::kGosub);
      return true;
    }
    return false;
  }

  // A keyword is taken only when no letter, digit or "." continues it, so that names may
  // begin with a keyword (FORI, REMARK). A line-number keyword may be followed directly by
  // its number (GOTO100).
  bool Accepted(const Keyword& k, uint16_t length, bool firstTable) const {
    uint8_t next = Peek(length);
    if (!IsNameChar(next)) return true;
    if (k.prefix == 0 && IsLineNumberKeyword(k.token) && IsDigit(next)) return true;
    if (!firstTable) return false;
    return k.text[length - 1] == '(' ||
           (k.prefix == 0 && (k.token == token::kFn || k.token == token::kUsr));
  }

  bool TryTable(std::span<const Keyword> list, bool firstTable) {
    for (const Keyword& k : list) {
      uint16_t length = MatchLength(k.text);
      if (length == 0) continue;
      if (!Accepted(k, length, firstTable)) return false;
      source_ = static_cast<uint16_t>(source_ + length);
      StoreKeyword(k.prefix, k.token);
      return true;
    }
    return false;
  }

  void RecogniseKeyword() {
    if (TryGoWithBlanks()) return;
    uint8_t letter = Upper(Peek());
    if (TryTable(FirstTableKeywords(letter), true)) return;
    if (TryTable(SecondTableKeywords(letter), false)) return;
    while (IsNameChar(Peek())) Store(Upper(m_[source_++]));
    context_ = NumberContext::kName;
  }

  void StoreNumber() {
    uint8_t c = Peek();
    if (context_ == NumberContext::kName || (context_ == NumberContext::kLineNumber && c == '.')) {
      Store(m_[source_++]);
      return;
    }
    if (context_ == NumberContext::kLineNumber) {
      StoreLineNumber();
      return;
    }
    StoreNumericConstant();
  }

  // Digits with blanks between them skipped; stops before the digit that would pass 65529.
  // Blanks after the last digit stay in the source.
  void StoreLineNumber() {
    uint32_t value = 0;
    uint16_t end = source_;
    uint16_t at = source_;
    while (true) {
      uint8_t c = m_[at];
      if (IsBlankLike(c)) {
        ++at;
        continue;
      }
      if (!IsDigit(c) || value > kHighestLineNumber / 10) break;
      value = value * 10 + (c - '0');
      end = ++at;
    }
    source_ = end;
    Store(constant::kLineNumber);
    Store(static_cast<uint8_t>(value));
    Store(static_cast<uint8_t>(value >> 8));
  }

  // A numeric constant, read by the number scanner and stored in its smallest form. The
  // scanner reads through the character fetch, which would take control bytes for embedded
  // constants: the first such byte is hidden behind a 0 while it runs.
  void StoreNumericConstant() {
    uint16_t stop = source_;
    while (m_[stop] != 0 && !IsConstantCodeByte(m_[stop])) ++stop;
    uint16_t end;
    {
      HiddenByte hidden(m_, stop);
      in_.textPointer = source_;
      ScanNumber(in_);
      end = in_.textPointer;
    }
    if (end <= source_) end = static_cast<uint16_t>(source_ + 1);
    while (end > source_ + 1 && IsBlankLike(m_[static_cast<uint16_t>(end - 1)])) --end;
    source_ = end;
    StoreAccumulatorConstant();
  }

  // Replaces a source byte by 0 while it lives, also when the scanner raises an error.
  class HiddenByte {
   public:
    HiddenByte(const DataArea& m, uint16_t at) : m_(m), at_(at), saved_(m[at]) {
      m_.SetByte(at_, 0);
    }
    ~HiddenByte() { m_.SetByte(at_, saved_); }
    HiddenByte(const HiddenByte&) = delete;
    HiddenByte& operator=(const HiddenByte&) = delete;

   private:
    const DataArea& m_;
    uint16_t at_;
    uint8_t saved_;
  };

  static bool IsConstantCodeByte(uint8_t c) { return c >= 0x0B && c <= 0x1F && c != 0x1B; }

  void StoreAccumulatorConstant() {
    uint8_t type = AccumulatorType(in_);
    if (type == 2) {
      auto value = static_cast<uint16_t>(AccumulatorInteger(in_));
      if (value <= 9) {
        Store(static_cast<uint8_t>(constant::kDigitZero + value));
      } else if (value <= 255) {
        Store(constant::kByte);
        Store(static_cast<uint8_t>(value));
      } else {
        Store(constant::kInteger);
        Store(static_cast<uint8_t>(value));
        Store(static_cast<uint8_t>(value >> 8));
      }
      return;
    }
    StoreAccumulator(in_, fv::ConstantValue);
    Store(type == 8 ? constant::kDouble : constant::kSingle);
    for (uint16_t i = 0; i < type; ++i) Store(m_[static_cast<uint16_t>(fv::ConstantValue + i)]);
  }

  // After "&": &H with up to four hex digits read directly, else octal (&O or a bare &)
  // with blanks between the digits skipped.
  void StoreHexOrOctal() {
    uint16_t at = source_;
    while (IsBlankLike(m_[at])) ++at;
    uint32_t value = 0;
    if (Upper(m_[at]) == 'H') {
      Store(constant::kHex);
      ++at;
      int digits = 0;
      for (int d; (d = HexDigit(m_[at])) >= 0; ++at) {
        if (++digits > 4) RaiseError(in_, kOverflow);
        value = value * 16 + d;
      }
    } else {
      Store(constant::kOctal);
      uint16_t end = source_;
      if (Upper(m_[at]) == 'O') end = ++at;
      while (true) {
        uint8_t c = m_[at];
        if (IsBlankLike(c)) {
          ++at;
          continue;
        }
        if (c == '8' || c == '9') RaiseError(in_, kSyntaxError);
        if (c < '0' || c > '7') break;
        value = value * 8 + (c - '0');
        if (value > 0xFFFF) RaiseError(in_, kOverflow);
        end = ++at;
      }
      at = end;
    }
    source_ = at;
    Store(static_cast<uint8_t>(value));
    Store(static_cast<uint8_t>(value >> 8));
  }

  Interp& in_;
  const DataArea& m_;
  uint16_t source_;
  uint16_t out_ = fv::DirectModeBuffer;
  int room_ = fv::kDirectModeBufferTextSize + 1;
  bool inData_ = false;
  NumberContext context_ = NumberContext::kConstant;
};

}  // namespace

uint16_t CrunchLine(Interp& in, uint16_t source) {
  return Cruncher(in, source).Run();
}

}  // namespace okb
