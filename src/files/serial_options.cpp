// The options of a serial OPEN: speed, parity, data and stop bits, handshakes.
#include "files/serial_options.h"

#include <string>
#include <vector>

namespace okb {

namespace {

// Works in two stages: SplitFields cuts the text into upper-case fields, then ParseSerialOptions
// walks them with one index. Up to four leading fields are taken by position, and the remaining
// ones go to ParseOption. A value left out keeps what the caller's SerialOptions already holds,
// except the stop bits and the CS wait, which can follow from other fields. A false result may
// leave the options partly changed.
constexpr size_t kLongestNumber = 5;
constexpr uint16_t kSpeedLimitForLongStop = 110;
constexpr uint8_t kParityLetters[] = {'N', 'O', 'E', 'M', 'S'};

// The fields between commas, without blanks and in capitals.
std::vector<std::string> SplitFields(const char* text) {
  // Starts with one empty field, so an empty text gives one field and "1200,,8" gives three, the
  // middle one empty.
  std::vector<std::string> fields(1);
  for (const char* c = text; *c != 0; ++c) {
    if (*c == ' ') continue;
    if (*c == ',') {
      fields.emplace_back();
    } else {
      fields.back() += static_cast<char>(*c >= 'a' && *c <= 'z' ? *c - 32 : *c);
    }
  }
  return fields;
}

// Up to five decimal digits that fit 16 bits; an empty text is 0.
bool ParseNumber(const std::string& digits, uint16_t* value) {
  // Five digits reach at most 99999, which 32 bits hold, so the limit test after the loop is
  // exact: 65535 passes, 65536 fails.
  if (digits.size() > kLongestNumber) return false;
  uint32_t number = 0;
  for (char c : digits) {
    if (c < '0' || c > '9') return false;
    number = number * 10 + static_cast<uint32_t>(c - '0');
  }
  if (number > 0xFFFF) return false;
  *value = static_cast<uint16_t>(number);
  return true;
}

// A field that names an option rather than a parity, data or stop value.
bool IsOptionWord(const std::string& field) {
  return field.size() >= 2 && field[0] >= 'A' && field[0] <= 'Z';
}

bool ParseOption(const std::string& field, SerialOptions* options) {
  using namespace serial_record;
  std::string word = field.substr(0, 2);
  std::string rest = field.size() > 2 ? field.substr(2) : std::string();
  if (field == "BIN" || field == "ASC") {
    if (options->flags & kModeGiven) return false;
    options->flags |= kModeGiven;
    if (field == "ASC") options->flags &= static_cast<uint8_t>(~kBinary);
    return true;
  }
  if (field == "RS") {
    options->flags |= kRs;
  } else if (field == "LF") {
    options->flags |= kLf;
  } else if (field == "PE") {
    options->flags |= kPe;
  } else if (word == "CS") {
    // This mark keeps RS from clearing the wait later. A bare CS stores 0, as ParseNumber takes an
    // empty text.
    options->flags |= kCsGiven;
    return ParseNumber(rest, &options->csTimeout);
  } else if (word == "DS") {
    return ParseNumber(rest, &options->dsTimeout);
  } else if (word == "CD") {
    return ParseNumber(rest, &options->cdTimeout);
  } else {
    return false;
  }
  return true;
}

}  // namespace

bool ParseSerialOptions(const char* text, SerialOptions* options) {
  using namespace serial_record;
  std::vector<std::string> fields = SplitFields(text);
  size_t next = 0;
  auto positional = [&](size_t position) {
    // Needs next == position, so once a field is not taken, no later one counts by position: in
    // "1200,CS500,8" the 8 goes to ParseOption and fails.
    return fields.size() > position && next == position && !IsOptionWord(fields[position]);
  };
  if (positional(0)) {
    // An empty field must not reach ParseNumber, which would store speed 0 instead of keeping the
    // default.
    if (!fields[0].empty() && !ParseNumber(fields[0], &options->speed)) return false;
    ++next;
  }
  if (positional(1)) {
    const std::string& parity = fields[1];
    if (!parity.empty()) {
      bool known = false;
      for (uint8_t code = 0; code < sizeof kParityLetters; ++code) {
        if (parity.size() == 1 && parity[0] == kParityLetters[code]) {
          options->parity = code;
          known = true;
        }
      }
      if (!known) return false;
    }
    ++next;
  }
  if (positional(2)) {
    const std::string& data = fields[2];
    if (!data.empty()) {
      if (data.size() != 1 || data[0] < '4' || data[0] > '8') return false;
      options->dataBits = static_cast<uint8_t>(data[0] - '0');
    }
    ++next;
  }
  bool stopGiven = false;
  if (positional(3)) {
    const std::string& stop = fields[3];
    if (stop == "1") {
      options->stopBits = 0;
    } else if (stop == "1.5") {
      options->stopBits = 1;
    } else if (stop == "2") {
      options->stopBits = 2;
    } else if (!stop.empty()) {
      return false;
    }
    stopGiven = !stop.empty();
    ++next;
  }
  if (!stopGiven) {
    // At speed 110 or below, up to 5 data bits give code 1 and more give code 2; speed 300 gives
    // code 0.
    options->stopBits =
        options->speed > kSpeedLimitForLongStop ? 0 : (options->dataBits <= 5 ? 1 : 2);
  }
  for (; next < fields.size(); ++next) {
    if (!ParseOption(fields[next], options)) return false;
  }
  // Done after the loop, so that RS and CS may come in either order.
  if ((options->flags & kRs) && !(options->flags & kCsGiven)) options->csTimeout = 0;
  return true;
}

}  // namespace okb
