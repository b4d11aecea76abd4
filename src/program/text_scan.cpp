// Walks over stored token text: blanks, strings, statement ends.
#include "program/text_scan.h"

#include "program/tokens.h"

namespace okb {
namespace {

uint16_t Next(uint16_t at, uint16_t bytes = 1) {
  return static_cast<uint16_t>(at + bytes);
}

bool IsBlank(uint8_t c) {
  return c == ' ' || c == '\t' || c == '\n';
}

// Address of the byte after a string whose opening quote is at `at` (or of the line end when
// the string is not closed).
uint16_t SkipString(const DataArea& m, uint16_t at) {
  at = Next(at);
  while (m[at] != 0 && m[at] != '"') at = Next(at);
  return m[at] == 0 ? at : Next(at);
}

// Steps over the token or constant at `at` (not a string, REM or DATA).
uint16_t SkipToken(const DataArea& m, uint16_t at) {
  uint8_t c = m[at];
  if (c >= token::kPrefixFD) return m[Next(at)] != 0 ? Next(at, 2) : Next(at);
  return Next(at, 1 + ConstantLength(c));
}

// Walks one statement from `at` to its ":" or end byte, or to just after a THEN token (the
// text after THEN is a new statement start), which `*stoppedAfterThen` then reports.
uint16_t WalkStatement(const DataArea& m, uint16_t at, bool* stoppedAfterThen) {
  *stoppedAfterThen = false;
  for (;;) {
    uint8_t c = m[at];
    if (c == 0 || c == ':') return at;
    if (c == '"') {
      at = SkipString(m, at);
    } else if (c == token::kRem) {
      return RemarkEnd(m, at);
    } else if (c == token::kData) {
      return DataEnd(m, Next(at));
    } else if (c == token::kThen) {
      *stoppedAfterThen = true;
      return Next(at);
    } else {
      at = SkipToken(m, at);
    }
  }
}

struct LoopTokens {
  uint8_t open;
  uint8_t close;
};

}  // namespace

uint16_t ConstantLength(uint8_t code) {
  switch (code) {
    case 0x0B:
    case 0x0C:
    case 0x0D:
    case 0x0E:
    case 0x1C:
      return 2;
    case 0x0F:
      return 1;
    case 0x1D:
      return 4;
    case 0x1F:
      return 8;
    default:
      return 0;
  }
}

uint16_t RemarkEnd(const DataArea& m, uint16_t at) {
  while (m[at] != 0) at = Next(at);
  return at;
}

uint16_t DataEnd(const DataArea& m, uint16_t at) {
  for (;;) {
    uint8_t c = m[at];
    if (c == 0 || c == ':') return at;
    at = c == '"' ? SkipString(m, at) : Next(at);
  }
}

uint16_t SkipBlanks(const DataArea& m, uint16_t at) {
  while (IsBlank(m[at])) at = Next(at);
  return at;
}

uint16_t StatementEndFrom(const DataArea& m, uint16_t at) {
  bool afterThen;
  for (;;) {
    at = WalkStatement(m, at, &afterThen);
    if (!afterThen) return at;
  }
}

uint16_t LineEndFrom(const DataArea& m, uint16_t at) {
  for (;;) {
    at = StatementEndFrom(m, at);
    if (m[at] == 0) return at;
    at = Next(at);
  }
}

ScanResult ScanForward(const DataArea& m, uint16_t from, uint16_t currentLine, LoopKind kind) {
  const LoopTokens tokens = kind == LoopKind::kForNext ? LoopTokens{token::kFor, token::kNext}
                                                       : LoopTokens{token::kWhile, token::kWend};
  int depth = 1;
  uint16_t line = currentLine;
  uint16_t at = from;
  // From inside a statement, the rest of it comes first: a THEN in it starts another.
  bool inStatement = m[at] != 0 && m[at] != ':';
  for (;;) {
    if (!inStatement) {
      if (m[at] == 0) {
        if (m.Word(Next(at)) == 0) return {false, 0, line};
        line = m.Word(Next(at, 3));
        at = Next(at, 4);
      }
      at = Next(at);
    }
    // One statement start per pass; THEN and ELSE begin another within the same statement.
    for (;;) {
      if (inStatement) {
        inStatement = false;
        bool afterThen;
        at = WalkStatement(m, at, &afterThen);
        if (!afterThen) break;
      }
      at = SkipBlanks(m, at);
      uint8_t c = m[at];
      if (c == token::kElse) {
        at = Next(at);
        continue;
      }
      if (c == tokens.open) {
        ++depth;
      } else if (c == tokens.close) {
        at = Next(at);
        if (--depth == 0) return {true, SkipBlanks(m, at), line};
        if (kind == LoopKind::kForNext) {
          // Each further variable of the NEXT list closes one more loop.
          while (m[at] != 0 && m[at] != ':') {
            if (m[at] == ',' && --depth == 0) return {true, SkipBlanks(m, Next(at)), line};
            at = m[at] == '"' ? SkipString(m, at) : SkipToken(m, at);
          }
          break;
        }
      }
      bool afterThen;
      at = WalkStatement(m, at, &afterThen);
      if (!afterThen) break;
    }
  }
}

uint16_t FindMatchingElse(const DataArea& m, uint16_t at) {
  int depth = 1;
  for (;;) {
    uint8_t c = m[at];
    if (c == 0) return at;
    if (c == '"') {
      at = SkipString(m, at);
    } else if (c == token::kRem) {
      return RemarkEnd(m, at);
    } else if (c == token::kData) {
      at = DataEnd(m, Next(at));
    } else if (c == token::kIf) {
      ++depth;
      at = Next(at);
    } else if (c == ':') {
      at = SkipBlanks(m, Next(at));
      if (m[at] == token::kElse && --depth == 0) return at;
    } else {
      at = SkipToken(m, at);
    }
  }
}

}  // namespace okb
