// The text-screen hooks over the colour text memory at B800h.
#include <algorithm>
#include <cstring>

#include "machine/cp437.h"
#include "machine/machine.h"

namespace okb {

namespace {

constexpr uint32_t kVideoMemory = Machine::kTextVideoSegment * 16u;
constexpr int kLabelWidth = 6;
constexpr int kColumnsPerLabel = 8;
constexpr int kLargestColour = 63;

bool ValidCell(const VideoState& video, int row, int column) {
  return row >= 1 && row <= VideoState::kRows && column >= 1 && column <= video.columns;
}

}  // namespace

uint8_t* Machine::PageCell(int page, int row, int column) {
  return memory_.get() + kVideoMemory + page * video_.PageSize() +
         ((row - 1) * video_.columns + (column - 1)) * 2;
}

// Blanks keep the background colour; a clear never blinks.
uint8_t Machine::ClearAttribute() const {
  return video_.TextAttribute() & 0x7F;
}

void Machine::ClearPageRows(int page, int firstRow, int lastRow, uint8_t attribute) {
  firstRow = std::max(firstRow, 1);
  lastRow = std::min(lastRow, VideoState::kRows);
  for (int row = firstRow; row <= lastRow; ++row) {
    uint8_t* cell = PageCell(page, row, 1);
    for (int column = 0; column < video_.columns; ++column) {
      cell[column * 2] = ' ';
      cell[column * 2 + 1] = attribute;
    }
  }
}

// A mode set, as the BIOS does it: all of video memory blank, pages and cursors back home.
void Machine::SetMode(int columns, bool colourSwitch) {
  {
    std::lock_guard<std::mutex> lock(videoMutex_);
    video_.columns = columns;
    video_.colourSwitch = colourSwitch;
    video_.activePage = 0;
    video_.visualPage = 0;
    std::fill(std::begin(video_.cursorRow), std::end(video_.cursorRow), 1);
    std::fill(std::begin(video_.cursorColumn), std::end(video_.cursorColumn), 1);
    video_.windowTop = 1;
    video_.windowHeight = VideoState::kRows;
    video_.keyLineFirst = 1;
  }
  uint8_t attribute = ClearAttribute();
  for (int page = 0; page < video_.PageCount(); ++page) {
    ClearPageRows(page, 1, VideoState::kRows, attribute);
  }
  SyncBiosVideoFields();
}

void Machine::MachClearScreen(int argument) {
  int active = video_.activePage;
  if (argument == 2) {
    ClearPageRows(active, video_.windowTop, video_.windowTop + video_.windowHeight - 1,
                  ClearAttribute());
  } else if (argument == -1 || argument == 1) {
    ClearPageRows(active, 1, VideoState::kRows, ClearAttribute());
  }
}

void Machine::MachClearRegion(int firstRow, int lastRow, uint8_t attribute) {
  ClearPageRows(video_.activePage, firstRow, lastRow, attribute);
}

void Machine::MachScrollRegion(int firstRow, int lastRow, bool up, uint8_t attribute) {
  firstRow = std::max(firstRow, 1);
  lastRow = std::min(lastRow, VideoState::kRows);
  if (firstRow > lastRow) return;
  int page = video_.activePage;
  size_t rowBytes = video_.columns * 2u;
  size_t bytes = (lastRow - firstRow) * rowBytes;
  if (up) {
    std::memmove(PageCell(page, firstRow, 1), PageCell(page, firstRow, 1) + rowBytes, bytes);
    ClearPageRows(page, lastRow, lastRow, attribute);
  } else {
    std::memmove(PageCell(page, firstRow, 1) + rowBytes, PageCell(page, firstRow, 1), bytes);
    ClearPageRows(page, firstRow, firstRow, attribute);
  }
}

void Machine::MachReadScreenChar(int row, int column, uint8_t* character, uint8_t* attribute) {
  if (!ValidCell(video_, row, column)) {
    *character = ' ';
    *attribute = 7;
    return;
  }
  const uint8_t* cell = PageCell(video_.activePage, row, column);
  *character = cell[0];
  *attribute = cell[1];
}

uint8_t Machine::MachScreenAttr(int row, int column) {
  uint8_t character;
  uint8_t attribute;
  MachReadScreenChar(row, column, &character, &attribute);
  return attribute;
}

void Machine::MachWriteScreenChar(uint8_t character, uint8_t attribute, int row, int column) {
  if (!ValidCell(video_, row, column)) return;
  uint8_t* cell = PageCell(video_.activePage, row, column);
  cell[0] = character;
  cell[1] = attribute;
}

void Machine::MachSetCursor(int row, int column, bool visible) {
  int page = video_.activePage;
  {
    std::lock_guard<std::mutex> lock(videoMutex_);
    video_.cursorRow[page] = std::clamp(row, 1, VideoState::kRows);
    video_.cursorColumn[page] = std::clamp(column, 1, video_.columns);
    video_.cursorVisible = visible;
  }
  SyncBiosCursor(page);
}

void Machine::MachSetCursorShape(bool visible, int startLine, int stopLine) {
  {
    std::lock_guard<std::mutex> lock(videoMutex_);
    video_.cursorVisible = visible;
    if (startLine >= 0) video_.cursorStart = startLine & 31;
    if (stopLine >= 0) video_.cursorStop = stopLine & 31;
  }
  SyncBiosVideoFields();
}

void Machine::MachSetTextWindow(int topRow, int height) {
  std::lock_guard<std::mutex> lock(videoMutex_);
  video_.windowTop = std::clamp(topRow, 1, VideoState::kRows);
  video_.windowHeight = std::clamp(height, 1, VideoState::kRows - video_.windowTop + 1);
}

bool Machine::MachWidth(int columns, int rows) {
  if (columns != 40 && columns != 80) return false;
  if (rows != 0 && rows != VideoState::kRows) return false;
  SetMode(columns, video_.colourSwitch);
  return true;
}

bool Machine::MachScreenMode(const MachParameterList& parameters, bool* modeChanged) {
  *modeChanged = false;
  const MachParameterList& p = parameters;
  if (p.count < 1 || p.count > MachParameterList::kMaxCount) return false;
  if (std::none_of(p.given, p.given + p.count, [](bool given) { return given; })) return false;
  auto value = [&](int position, int current) {
    return position < p.count && p.given[position] ? p.value[position] : current;
  };
  int mode = value(0, video_.screenMode);
  bool colour = value(1, video_.colourSwitch ? 1 : 0) != 0;
  int secondMode = value(4, 0);
  if (mode > 5 || secondMode > 3) return false;
  // The mode table of this machine holds the text mode alone.
  if (mode != 0 || secondMode != 0) return false;
  int activePage = value(2, video_.activePage);
  bool activeGiven = p.count > 2 && p.given[2];
  int visualPage = value(3, activeGiven ? activePage : video_.visualPage);
  if (activePage >= video_.PageCount() || visualPage >= video_.PageCount()) return false;
  if (mode != video_.screenMode || colour != video_.colourSwitch) {
    video_.screenMode = mode;
    SetMode(video_.columns, colour);
    *modeChanged = true;
  }
  {
    std::lock_guard<std::mutex> lock(videoMutex_);
    video_.activePage = activePage;
    video_.visualPage = visualPage;
  }
  SyncBiosVideoFields();
  return true;
}

bool Machine::MachColor(const MachParameterList& parameters, uint8_t* attribute) {
  const MachParameterList& p = parameters;
  if (p.count > 4) return false;
  auto given = [&](int position) { return position < p.count && p.given[position]; };
  if (given(0) && p.value[0] > 31) return false;
  if (given(1) && p.value[1] > 15) return false;
  if (given(2) && p.value[2] > 15) return false;
  {
    std::lock_guard<std::mutex> lock(videoMutex_);
    if (given(0)) video_.foreground = p.value[0];
    if (given(1)) video_.background = p.value[1];
    if (given(2)) video_.border = p.value[2];
    if (given(3)) video_.fourthColour = p.value[3];
  }
  *attribute = video_.TextAttribute();
  return true;
}

bool Machine::MachPaletteSet(int attribute, int colour) {
  if (attribute < 0 || attribute > 15 || colour < -1 || colour > kLargestColour) return false;
  std::lock_guard<std::mutex> lock(videoMutex_);
  if (colour >= 0) video_.palette[attribute] = static_cast<uint8_t>(colour);
  return true;
}

void Machine::MachPaletteReset() {
  std::lock_guard<std::mutex> lock(videoMutex_);
  video_.palette = VideoState::kDefaultPalette;
}

bool Machine::MachPaletteUsing(const int16_t colours[16]) {
  for (int i = 0; i < 16; ++i) {
    if (colours[i] < -1 || colours[i] > kLargestColour) return false;
  }
  for (int i = 0; i < 16; ++i) MachPaletteSet(i, colours[i]);
  return true;
}

// Sends the visual page to the first printer, each row ended by CR LF.
bool Machine::MachPrintScreen() {
  for (int row = 1; row <= VideoState::kRows; ++row) {
    for (int column = 1; column <= video_.columns; ++column) {
      if (MachPrinterOut(PageCell(video_.visualPage, row, column)[0], 1) != 0) return false;
    }
    if (MachPrinterOut('\r', 1) != 0 || MachPrinterOut('\n', 1) != 0) return false;
  }
  return true;
}

bool Machine::MachIsTextMode() const {
  return video_.screenMode == 0;
}

void Machine::MachDefaultColors(uint8_t* foreground, uint8_t* background) const {
  *foreground = video_.foreground & 15;
  *background = video_.background & 7;
}

bool Machine::MachCharClass(uint8_t character, CharMode mode, uint8_t* shown) const {
  *shown = character;
  switch (mode) {
    case CharMode::kRaw:
      return character < 0x20;
    case CharMode::kKeyLabel:
      if (character == '\r') *shown = 0x1B;
      if (character == '\n') *shown = '<';
      return false;
    case CharMode::kNormal:
      break;
  }
  return character == 0x07 || (character >= 0x09 && character <= 0x0D) ||
         (character >= 0x1C && character <= 0x1F) || character == 0xFF;
}

void Machine::MachKeyLineLayout(int* labelWidth, int* labelsPerLine, int* firstKey) const {
  *labelWidth = kLabelWidth;
  *labelsPerLine = std::max(1, video_.columns / kColumnsPerLabel);
  *firstKey = video_.keyLineFirst;
}

void Machine::MachKeyLineFirst(bool reset) {
  if (reset) video_.keyLineFirst = 1;
}

int Machine::ScreenColumns() const {
  return video_.columns;
}
int Machine::ScreenRows() const {
  return VideoState::kRows;
}

// Video memory is read while the interpreter may be writing it, as a display adapter does; a
// frame torn that way is put right by the next one.
__attribute__((no_sanitize("thread"))) static void CopyVideoMemory(uint8_t* to, const uint8_t* from,
                                                                   size_t count) {
  for (size_t i = 0; i < count; ++i) to[i] = from[i];
}

DisplaySnapshot Machine::TakeDisplaySnapshot() const {
  DisplaySnapshot snapshot;
  std::lock_guard<std::mutex> lock(videoMutex_);
  snapshot.columns = video_.columns;
  snapshot.colour = video_.colourSwitch;
  int page = video_.visualPage;
  CopyVideoMemory(snapshot.cells, memory_.get() + kVideoMemory + page * video_.PageSize(),
                  video_.columns * VideoState::kRows * 2u);
  snapshot.cursorRow = video_.cursorRow[page];
  snapshot.cursorColumn = video_.cursorColumn[page];
  snapshot.cursorVisible = video_.cursorVisible;
  snapshot.cursorStart = video_.cursorStart;
  snapshot.cursorStop = video_.cursorStop;
  snapshot.palette = video_.palette;
  snapshot.border = video_.border;
  return snapshot;
}

std::string Machine::VisibleScreenText() const {
  DisplaySnapshot snapshot = TakeDisplaySnapshot();
  std::string text;
  for (int row = 0; row < snapshot.rows; ++row) {
    std::string line;
    for (int column = 0; column < snapshot.columns; ++column) {
      AppendUtf8(line, Cp437ToUnicode(snapshot.cells[(row * snapshot.columns + column) * 2]));
    }
    line.erase(line.find_last_not_of(' ') + 1);
    text += line;
    text += '\n';
  }
  return text;
}

}  // namespace okb
