// The lister: token text expanded back into the characters of a line.
#include "program/lister.h"

#include <cstring>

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

// The kind of the item written last decides whether a blank separates the next one.
enum class Spacing : uint8_t { kPunctuation = 0, kAlphanumeric = 1, kKeyword = 0xFF };

bool IsAlphanumeric(uint8_t c) {
  return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '.';
}

bool IsOperatorToken(uint8_t t) {
  // Depends on the same consecutive run of tokens, kGreater to kPower, as the operator loop of the
  // keyword table.
  return (t >= token::kGreater && t <= token::kPower) || t == token::kIntegerDivide ||
         t == token::kApostrophe;
}

// Expands one stored line into the shared line buffer. Run fetches a byte, Expand picks a writer
// by the byte and the string, DATA and remark flags, and the writers consume whatever value or
// token bytes follow. The flags and the spacing carry over from item to item, so each line needs a
// fresh object.
class Expander {
 public:
  Expander(Interp& in, uint16_t record)
      : in_(in),
        m_(in.mem),
        buffer_(in.program.lineBuffer.data()),
        at_(static_cast<uint16_t>(record + kLineRecordHeaderSize)) {}

  uint16_t Run() {
    while (length_ < kLineBufferSize) {
      uint8_t c = m_[at_];
      if (c == 0) break;
      ++at_;
      Expand(c);
    }
    // length_ can reach kLineBufferSize, so the buffer needs one byte more than that for this 0.
    // Longer text is cut off.
    buffer_[length_] = 0;
    return length_;
  }

 private:
  void Emit(uint8_t c) {
    if (length_ < kLineBufferSize) buffer_[length_++] = c;
  }
  void EmitText(const char* text) {
    while (*text != 0) Emit(static_cast<uint8_t>(*text++));
  }
  bool EndsWith(const char* text) const {
    size_t n = std::strlen(text);
    return length_ >= n && std::memcmp(buffer_ + length_ - n, text, n) == 0;
  }
  void BlankBeforeAlphanumeric() {
    // Only a keyword before calls for a blank: in PRINT AB one goes before A and none before B.
    if (spacing_ == Spacing::kKeyword) Emit(' ');
    spacing_ = Spacing::kAlphanumeric;
  }

  void Expand(uint8_t c) {
    if (c == '"') {
      inString_ = !inString_;
      Emit(c);
      spacing_ = Spacing::kPunctuation;
      return;
    }
    // Ends DATA but not a remark: inRem_ stays set, so the text after the colon is still copied as
    // characters.
    if (c == ':' && !inString_) {
      inData_ = false;
      Emit(c);
      spacing_ = Spacing::kPunctuation;
      return;
    }
    if (inString_ || inData_ || inRem_) {
      if (inRem_ && c == token::kApostrophe) {
        WriteApostropheRemark();
      } else {
        WriteCharacter(c);
      }
      return;
    }
    // Must come before the test for codes below 0x80, which would write a constant's code as a
    // character and its value bytes as text.
    if (IsConstantCode(c)) {
      BlankBeforeAlphanumeric();
      WriteConstant(c);
      return;
    }
    if (c < 0x80) {
      WriteCharacter(c);
      return;
    }
    WriteToken(c);
  }

  // Characters as typed: letters, digits and "." after a keyword are set apart by a blank.
  void WriteCharacter(uint8_t c) {
    if (c < 0x80 && IsAlphanumeric(c)) {
      BlankBeforeAlphanumeric();
    } else {
      spacing_ = Spacing::kPunctuation;
    }
    Emit(c);
  }

  // A remark typed with an apostrophe is stored as ":", REM and the apostrophe token.
  void WriteApostropheRemark() {
    // The colon left kPunctuation, so REM was written without a blank and the buffer ends in
    // exactly these four characters.
    if (EndsWith(":REM")) length_ = static_cast<uint16_t>(length_ - 4);
    Emit('\'');
    spacing_ = Spacing::kPunctuation;
  }

  void WriteToken(uint8_t c) {
    uint8_t prefix = 0;
    uint8_t t = c;
    if (c == token::kPrefixFD || c == token::kPrefixFE || c == token::kPrefixFF) {
      // The 0 after a lone prefix is left unread, so that Run still sees the end of the line.
      if (m_[at_] == 0) return;
      prefix = c;
      t = m_[at_++];
    }
    const char* text = TokenText(prefix, t);
    if (text == nullptr) return;
    if (prefix == 0 && IsOperatorToken(t)) {
      EmitText(text);
      spacing_ = Spacing::kPunctuation;
      return;
    }
    // Drops the colon stored before ELSE. No blank is added in its place, but one stored before
    // the colon remains: "10 :" becomes "10 " and then "10 ELSE".
    if (prefix == 0 && t == token::kElse && EndsWith(":")) --length_;
    if (spacing_ != Spacing::kPunctuation) Emit(' ');
    EmitText(text);
    // The name or digit after FN or USR belongs to it, so no blank may follow, as in FNA.
    bool joinsName = prefix == 0 && (t == token::kFn || t == token::kUsr);
    bool endsInParenthesis = text[std::strlen(text) - 1] == '(';
    spacing_ = joinsName || endsInParenthesis ? Spacing::kPunctuation : Spacing::kKeyword;
    // The second byte of a prefixed token could equal one of the one-byte tokens tested below.
    if (prefix != 0) return;
    if (t == token::kData) inData_ = true;
    if (t == token::kRem) inRem_ = true;
    if (t == token::kWhile && m_[at_] == token::kPlus) ++at_;
  }

  void WriteConstant(uint8_t code) {
    uint16_t value = m_.Word(at_);
    switch (code) {
      case constant::kOctal:
        EmitText("&O");
        WriteDigits(value, 8);
        at_ = static_cast<uint16_t>(at_ + 2);
        return;
      case constant::kHex:
        EmitText("&H");
        WriteDigits(value, 16);
        at_ = static_cast<uint16_t>(at_ + 2);
        return;
      case constant::kLinePointer:
        WriteDigits(m_.Word(Offset(value, 3)), 10);
        at_ = static_cast<uint16_t>(at_ + 2);
        return;
      case constant::kLineNumber:
        WriteDigits(value, 10);
        at_ = static_cast<uint16_t>(at_ + 2);
        return;
      case constant::kByte:
        WriteDigits(m_[at_], 10);
        ++at_;
        return;
      case constant::kInteger:
        WriteSignedInteger(static_cast<int16_t>(value));
        at_ = static_cast<uint16_t>(at_ + 2);
        return;
      case constant::kSingle:
        WriteFloating(4);
        return;
      case constant::kDouble:
        WriteFloating(8);
        return;
      default:
        // These codes hold their value themselves and have no bytes to skip: kDigitZero + 7 writes
        // 7.
        WriteDigits(static_cast<uint16_t>(code - constant::kDigitZero), 10);
        return;
    }
  }

  void WriteDigits(uint16_t value, uint16_t base) {
    char digits[17];
    int n = 0;
    // Digits come out lowest first and are emitted in reverse: 26 in base 16 yields A, then 1, and
    // prints 1A. The loop runs at least once, so 0 prints as 0.
    do {
      digits[n++] = "0123456789ABCDEF"[value % base];
      value = static_cast<uint16_t>(value / base);
    } while (value != 0);
    while (n > 0) Emit(static_cast<uint8_t>(digits[--n]));
  }

  void WriteSignedInteger(int16_t value) {
    if (value < 0) Emit('-');
    // Widened before negating, because 32768 does not fit in int16_t; -32768 is written correctly
    // this way.
    WriteDigits(static_cast<uint16_t>(value < 0 ? -int32_t{value} : value), 10);
  }

  // A floating constant as PRINT shows it, marked "!" or "#" where its text alone would not
  // tell its precision.
  void WriteFloating(uint8_t type) {
    // The type is also the length of the value in bytes, 4 or 8, so it moves at_ as well.
    LoadAccumulator(in_, type, at_);
    at_ = static_cast<uint16_t>(at_ + type);
    uint16_t text = NumberToText(in_);
    if (m_[text] == ' ') ++text;
    bool marked = false;
    for (uint16_t p = text; m_[p] != 0; ++p) {
      uint8_t c = m_[p];
      Emit(c);
      // A decimal point settles the matter only for single precision: 1.5 stays bare as a single
      // but becomes 1.5# as a double.
      if (c == 'E' || c == 'D' || (type == 4 && c == '.')) marked = true;
    }
    if (!marked) Emit(type == 4 ? '!' : '#');
  }

  Interp& in_;
  const DataArea& m_;
  uint8_t* buffer_;
  uint16_t at_;
  uint16_t length_ = 0;
  // Starting as punctuation keeps a blank from being put before the first item of the line.
  Spacing spacing_ = Spacing::kPunctuation;
  bool inString_ = false;
  bool inData_ = false;
  bool inRem_ = false;
};

}  // namespace

uint16_t ExpandLine(Interp& in, uint16_t record) {
  return Expander(in, record).Run();
}

}  // namespace okb
