// The screen hooks: modes, pages, colours and palette, and the character cells of the text
// mode (colour text memory at B800h) and of the graphics modes.
#include <algorithm>
#include <cstring>

#include "machine/cp437.h"
#include "machine/machine.h"

namespace okb {

namespace {

// Keeps the screen's state in video_ and carries out the mode, colour, cell and cursor hooks on
// it. Cell work splits on video_.graphics(): the text mode handles pairs of character and
// attribute bytes found by PageCell, the graphics modes go through scan line fills and glyphs.
// MachScreenMode and MachWidth check a request and pass it to SetMode or SetGraphicsMode, which
// reset the pages, cursors and palette. videoMutex_ keeps state changes apart from
// TakeDisplaySnapshot and TakeFrameSource, but cell and pixel writes do not take it. The BIOS
// fields are synced after the lock is released.
constexpr uint32_t kVideoMemory = Machine::kTextVideoSegment * 16u;
constexpr int kLabelWidth = 6;
constexpr int kColumnsPerLabel = 8;
constexpr int kInterleavedMemorySize = 0x4000;
constexpr int kTextAttributeMode1 = 3;
constexpr int kTextAttributeMode2 = 1;
constexpr uint8_t kWhite = 63;
// The fixed colours of attributes 1-3 in SCREEN 1: palette 0, palette 1, and the palette the
// adapter shows with the colour burst off.
constexpr uint8_t kCgaPalettes[3][3] = {{2, 4, 6}, {3, 5, 7}, {3, 4, 7}};

// Rows and columns count from 1, and the last column depends on the current mode.
bool ValidCell(const VideoState& video, int row, int column) {
  return row >= 1 && row <= VideoState::kRows && column >= 1 && column <= video.columns;
}

}  // namespace

// A cell is two bytes, character then attribute. With 80 columns, row 2, column 3 lies (80 + 2) *
// 2 = 164 bytes into its page. Nothing is checked here, so callers must pass a cell that exists.
uint8_t* Machine::PageCell(int page, int row, int column) {
  return memory_.get() + kVideoMemory + page * video_.PageSize() +
         ((row - 1) * video_.columns + (column - 1)) * 2;
}

// Blanks keep the background colour; a clear never blinks.
uint8_t Machine::ClearAttribute() const {
  return video_.TextAttribute() & 0x7F;
}

void Machine::ClearPageRows(int page, int firstRow, int lastRow, uint8_t attribute) {
  // Rows outside the screen are cut off, and a range that is then empty clears nothing.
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
    video_.screenMode = 0;
    video_.mode = &TextVideoMode();
    video_.palette = VideoState::kDefaultPalette;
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
  // The clearing has to follow the state change, because PageCell works out addresses from the new
  // column count. The text colours are not reset, so the blanks take the background that was last
  // set.
  uint8_t attribute = ClearAttribute();
  for (int page = 0; page < video_.PageCount(); ++page) {
    ClearPageRows(page, 1, VideoState::kRows, attribute);
  }
  SyncBiosVideoFields();
}

// A graphics mode set: video memory zero, the mode's colours, the pixel cursor home.
void Machine::SetGraphicsMode(const VideoMode& mode, bool colourSwitch) {
  {
    std::lock_guard<std::mutex> lock(videoMutex_);
    video_.screenMode = mode.number;
    // Only the address is kept, so the mode must live as long as it stays selected.
    video_.mode = &mode;
    video_.columns = mode.columns;
    video_.colourSwitch = colourSwitch;
    video_.activePage = 0;
    video_.visualPage = 0;
    std::fill(std::begin(video_.cursorRow), std::end(video_.cursorRow), 1);
    std::fill(std::begin(video_.cursorColumn), std::end(video_.cursorColumn), 1);
    video_.windowTop = 1;
    video_.windowHeight = VideoState::kRows;
    video_.keyLineFirst = 1;
    video_.graphicsBackground = 0;
    video_.cgaPalette = 1;
    // Drawing starts with the highest attribute of the mode, 3 where there are 4.
    video_.graphicsForeground = static_cast<uint8_t>(mode.attributes - 1);
    // Comes last in the block because it reads the mode number, the colour switch, the background
    // and the palette choice set above.
    ResetModePalette();
  }
  // Only the kind of memory the new mode displays is cleared.
  if (mode.kind == VideoMemoryKind::kPlanar) {
    ega_.ClearPlanes();
  } else {
    std::fill_n(memory_.get() + kVideoMemory, kInterleavedMemorySize, 0);
  }
  ega_.ResetRegisters();
  // Wipes the drawing state first, so the attribute and the clip rectangle must be set after it.
  // MachSetClip cuts to the width and height of video_.mode, which is already the new mode.
  pixel_ = PixelState{};
  pixel_.drawAttribute = video_.graphicsForeground;
  MachSetClip(0, mode.width - 1, 0, mode.height - 1);
  SyncBiosVideoFields();
}

// The palette a mode starts with (the video lock is held).
void Machine::ResetModePalette() {
  // Starts again from the default palette each time, so earlier palette changes are lost whenever
  // this runs.
  video_.palette = VideoState::kDefaultPalette;
  switch (video_.mode->number) {
    case 1: {
      // With the colour switch off the third set is taken whatever cgaPalette says. With it on,
      // palette 1 gives attributes 1 to 3 the colours 3, 5 and 7.
      const uint8_t* colours = kCgaPalettes[video_.colourSwitch ? video_.cgaPalette & 1 : 2];
      video_.palette[0] = VideoState::kDefaultPalette[video_.graphicsBackground & 15];
      for (int i = 0; i < 3; ++i) video_.palette[i + 1] = VideoState::kDefaultPalette[colours[i]];
      break;
    }
    case 2:
      video_.palette[1] = kWhite;
      break;
    default:
      break;
  }
}

// -1 passes as the mark for an entry to keep. Callers must filter it out before PaletteValue,
// where the cast would turn it into 255.
bool Machine::PaletteColourFits(int colour) const {
  return colour >= -1 && colour <= video_.mode->largestColour;
}

// The palette register value of a colour: the 200-line modes take the 16 colours of the
// colour display, the others the 64 of the enhanced display.
uint8_t Machine::PaletteValue(int colour) const {
  if (video_.mode->largestColour == 15) return VideoState::kDefaultPalette[colour & 15];
  return static_cast<uint8_t>(colour);
}

// Graphics modes: CLS and CLS 1 clear the clip rectangle (the whole screen unless a viewport
// is set), CLS 2 the text window.
void Machine::MachClearScreen(int argument) {
  // In the graphics modes 1 fills the clip rectangle only, while -1 fills the whole screen
  // whatever the clip. The text mode treats the two alike. Other values, such as 0, change nothing
  // in either.
  if (video_.graphics()) {
    int height = video_.mode->characterHeight;
    if (argument == 2) {
      FillScanLines((video_.windowTop - 1) * height,
                    (video_.windowTop + video_.windowHeight - 1) * height - 1, 0,
                    video_.mode->width - 1, 0);
    } else if (argument == 1) {
      FillScanLines(pixel_.clipY1, pixel_.clipY2, pixel_.clipX1, pixel_.clipX2, 0);
    } else if (argument == -1) {
      FillScanLines(0, video_.mode->height - 1, 0, video_.mode->width - 1, 0);
    }
    return;
  }
  int active = video_.activePage;
  if (argument == 2) {
    ClearPageRows(active, video_.windowTop, video_.windowTop + video_.windowHeight - 1,
                  ClearAttribute());
  } else if (argument == -1 || argument == 1) {
    ClearPageRows(active, 1, VideoState::kRows, ClearAttribute());
  }
}

void Machine::MachClearRegion(int firstRow, int lastRow, uint8_t attribute) {
  if (video_.graphics()) {
    int height = video_.mode->characterHeight;
    // The fill takes the background part of the attribute, bits 4 to 6, cut to what the mode can
    // show. 70h gives 7, which becomes 3 in a mode of 4 attributes.
    FillScanLines((std::max(firstRow, 1) - 1) * height,
                  std::min(lastRow, VideoState::kRows) * height - 1, 0, video_.mode->width - 1,
                  attribute >> 4 & 7 & (video_.mode->attributes - 1));
    return;
  }
  ClearPageRows(video_.activePage, firstRow, lastRow, attribute);
}

// Moves the region by one character row and clears the row that comes free. A region of a single
// row moves nothing and is just cleared.
void Machine::MachScrollRegion(int firstRow, int lastRow, bool up, uint8_t attribute) {
  firstRow = std::max(firstRow, 1);
  lastRow = std::min(lastRow, VideoState::kRows);
  if (firstRow > lastRow) return;
  if (video_.graphics()) {
    int height = video_.mode->characterHeight;
    int top = (firstRow - 1) * height;
    int bottom = lastRow * height - 1;
    if (up) {
      ScrollScanLines(top + height, bottom, -height);
      MachClearRegion(lastRow, lastRow, attribute);
    } else {
      ScrollScanLines(top, bottom - height, height);
      MachClearRegion(firstRow, firstRow, attribute);
    }
    return;
  }
  int page = video_.activePage;
  size_t rowBytes = video_.columns * 2u;
  // One row less than the region holds, since one row is pushed out. The rows lie one after
  // another in memory, so a single move does them all; source and target overlap, which is why it
  // is memmove.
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
  // A cell off the screen reads as a blank with attribute 7, so the caller always gets both
  // values.
  if (!ValidCell(video_, row, column)) {
    *character = ' ';
    *attribute = 7;
    return;
  }
  if (video_.graphics()) {
    // A graphics mode stores no characters, so the character and its attribute are worked out from
    // the pixels of the cell.
    ReadGlyph(video_.activePage, row, column, character, attribute);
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
  // Writes outside the screen are ignored, as PageCell would otherwise address memory beyond the
  // page.
  if (!ValidCell(video_, row, column)) return;
  if (video_.graphics()) {
    DrawGlyph(row, column, character, attribute);
    return;
  }
  uint8_t* cell = PageCell(video_.activePage, row, column);
  cell[0] = character;
  cell[1] = attribute;
}

void Machine::MachSetCursor(int row, int column, bool visible) {
  int page = video_.activePage;
  {
    std::lock_guard<std::mutex> lock(videoMutex_);
    // Each page has its own cursor position, but visibility is shared by all pages. Positions off
    // the screen move to the nearest edge.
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
    // A negative line keeps the current one, and other values are cut to 5 bits, 0 to 31.
    if (startLine >= 0) video_.cursorStart = startLine & 31;
    if (stopLine >= 0) video_.cursorStop = stopLine & 31;
  }
  SyncBiosVideoFields();
}

void Machine::MachSetTextWindow(int topRow, int height) {
  std::lock_guard<std::mutex> lock(videoMutex_);
  video_.windowTop = std::clamp(topRow, 1, VideoState::kRows);
  // The height is limited by the top just stored, so the order matters. With 25 rows, top 20 and
  // height 10 leave 6 rows. The top is at most the last row, so at least one row always remains.
  video_.windowHeight = std::clamp(height, 1, VideoState::kRows - video_.windowTop + 1);
}

// In the graphics modes WIDTH moves between the 40- and 80-column mode of the same colours.
bool Machine::MachWidth(int columns, int rows) {
  if (columns != 40 && columns != 80) return false;
  if (rows != 0 && rows != VideoState::kRows) return false;
  if (video_.graphics()) {
    // Asking for the current width leaves a graphics screen as it is. In the text mode the same
    // request still goes through SetMode and blanks the screen.
    if (columns == video_.columns) return true;
    int number = video_.screenMode;
    // Modes 1 and 2 pair up, as do 7 and 8. The other graphics modes have no partner and refuse
    // the change.
    int other = number == 1 ? 2 : number == 2 ? 1 : number == 7 ? 8 : number == 8 ? 7 : -1;
    if (other < 0) return false;
    SetGraphicsMode(*FindVideoMode(other), true);
    return true;
  }
  SetMode(columns, video_.colourSwitch);
  return true;
}

// All checks come before the first change, so a false return leaves the mode, the pages and the
// picture alone.
bool Machine::MachScreenMode(const MachParameterList& parameters, bool* modeChanged) {
  *modeChanged = false;
  const MachParameterList& p = parameters;
  if (p.count < 1 || p.count > MachParameterList::kMaxCount) return false;
  if (std::none_of(p.given, p.given + p.count, [](bool given) { return given; })) return false;
  // A parameter left out, or beyond the count, takes the current value or default passed with it.
  auto value = [&](int position, int current) {
    return position < p.count && p.given[position] ? p.value[position] : current;
  };
  int number = value(0, video_.screenMode);
  int secondMode = value(4, 0);
  const VideoMode* mode = FindVideoMode(number);
  // The second group selects nothing on this adapter beyond its first mode.
  if (!mode || secondMode != 0) return false;
  // The colour switch: on for 1 or more in the text mode, off for 1 or more in SCREEN 1 (the
  // colour burst); the other modes have no such choice.
  bool colour = video_.colourSwitch;
  if (p.count > 1 && p.given[1]) colour = number == 1 ? p.value[1] == 0 : p.value[1] != 0;
  // As these modes keep the switch on, a second parameter given to them does not look like a
  // change below and so does not clear the screen.
  if (number != 0 && number != 1) colour = true;
  bool sameMode = number == video_.screenMode;
  int activePage = value(2, sameMode ? video_.activePage : 0);
  bool activeGiven = p.count > 2 && p.given[2];
  // Without a visual page the display follows a newly given active page: giving only active page 2
  // also shows page 2. With neither given, both stay, or go to 0 in a new mode.
  int visualPage = value(3, activeGiven ? activePage : sameMode ? video_.visualPage : 0);
  // The text mode keeps the width of the mode it comes from.
  int pages = mode->pages;
  if (!mode->graphics()) {
    // A page takes 2048 bytes at 40 columns and 4096 at 80, so the narrow screen has twice as many
    // pages.
    pages =
        static_cast<int>(VideoState::kVideoMemorySize / (video_.columns == 40 ? 0x800 : 0x1000));
  }
  if (activePage >= pages || visualPage >= pages) return false;
  // A request that changes only the pages skips the mode set, so the contents of every page
  // survive.
  if (!sameMode || colour != video_.colourSwitch) {
    if (mode->graphics()) {
      SetGraphicsMode(*mode, colour);
    } else {
      SetMode(video_.columns, colour);
    }
    *modeChanged = true;
  }
  {
    std::lock_guard<std::mutex> lock(videoMutex_);
    // Has to come after the mode set, which puts both pages back to 0.
    video_.activePage = activePage;
    video_.visualPage = visualPage;
  }
  SyncBiosVideoFields();
  return true;
}

// COLOR in the graphics modes: SCREEN 1 takes background and palette, the 16-colour modes
// foreground attribute and background colour, SCREEN 2 nothing.
bool Machine::ColorGraphics(const MachParameterList& parameters) {
  const MachParameterList& p = parameters;
  auto given = [&](int position) { return position < p.count && p.given[position]; };
  int number = video_.screenMode;
  if (number == 2 || p.count > 2) return false;
  if (number == 1) {
    std::lock_guard<std::mutex> lock(videoMutex_);
    // SCREEN 1 cuts values down instead of refusing them: background 17 counts as 1 and palette 3
    // as 1. The palette is then rebuilt, which also drops changes made to single entries.
    if (given(0)) video_.graphicsBackground = p.value[0] & 15;
    if (given(1)) video_.cgaPalette = p.value[1] & 1;
    ResetModePalette();
    return true;
  }
  // Both values are checked before either is stored, so a bad background does not leave a new
  // foreground behind.
  if (given(0) && p.value[0] >= video_.mode->attributes) return false;
  if (given(1) && p.value[1] > video_.mode->largestColour) return false;
  std::lock_guard<std::mutex> lock(videoMutex_);
  if (given(0)) video_.graphicsForeground = p.value[0];
  // The background colour is palette entry 0, so pixels of attribute 0 already on the screen
  // change with it and none are redrawn.
  if (given(1)) video_.palette[0] = PaletteValue(p.value[1]);
  return true;
}

bool Machine::MachColor(const MachParameterList& parameters, uint8_t* attribute) {
  const MachParameterList& p = parameters;
  if (video_.graphics()) {
    if (!ColorGraphics(parameters)) return false;
    *attribute = MachTextAttribute();
    return true;
  }
  if (p.count > 4) return false;
  auto given = [&](int position) { return position < p.count && p.given[position]; };
  // The limits are checked before the state is touched, and *attribute is written only on success.
  // The fourth value has no limit.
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

// The palette registers: attributes of the mode, colours of its display (-1 keeps an entry).
bool Machine::MachPaletteSet(int attribute, int colour) {
  // The text mode has 16 entries to set. A colour of -1 succeeds without changing its entry.
  int attributes = video_.graphics() ? video_.mode->attributes : 16;
  if (attribute < 0 || attribute >= attributes || !PaletteColourFits(colour)) return false;
  std::lock_guard<std::mutex> lock(videoMutex_);
  if (colour >= 0) video_.palette[attribute] = PaletteValue(colour);
  return true;
}

// A palette register written through the attribute controller: the 200-line modes read its
// bits as the colour display's (bit 4 the intensity), the others as one of the 64 colours.
void Machine::SetPaletteRegister(int index, uint8_t value) {
  std::lock_guard<std::mutex> lock(videoMutex_);
  bool lines200 = video_.graphics() && video_.mode->height == 200;
  // A value of 14h has the low bits 4 and the intensity bit, so it selects entry 4 + 8 = 12 of the
  // default palette. The index is not checked, so the caller must keep it within the palette.
  if (lines200) value = VideoState::kDefaultPalette[(value & 7) | (value & 0x10 ? 8 : 0)];
  video_.palette[index] = value;
}

void Machine::MachPaletteReset() {
  std::lock_guard<std::mutex> lock(videoMutex_);
  ResetModePalette();
}

bool Machine::MachPaletteUsing(const int16_t colours[16]) {
  // All 16 colours are checked first, so one bad entry leaves the whole palette unchanged. The
  // lock then covers the full update, and a frame cannot show half of it.
  for (int i = 0; i < 16; ++i) {
    if (!PaletteColourFits(colours[i])) return false;
  }
  std::lock_guard<std::mutex> lock(videoMutex_);
  for (int i = 0; i < 16; ++i) {
    if (colours[i] >= 0) video_.palette[i] = PaletteValue(colours[i]);
  }
  return true;
}

// Sends the visual page to the first printer, each row ended by CR LF.
bool Machine::MachPrintScreen() {
  for (int row = 1; row <= VideoState::kRows; ++row) {
    for (int column = 1; column <= video_.columns; ++column) {
      uint8_t character = PageCell(video_.visualPage, row, column)[0];
      uint8_t attribute;
      // In the graphics modes this replaces the byte just taken from text memory with the
      // character read back from the pixels.
      if (video_.graphics()) ReadGlyph(video_.visualPage, row, column, &character, &attribute);
      // The first status other than 0 ends the copy, and what was sent before it stays sent.
      if (MachPrinterOut(character, 1) != 0) return false;
    }
    if (MachPrinterOut('\r', 1) != 0 || MachPrinterOut('\n', 1) != 0) return false;
  }
  return true;
}

bool Machine::MachIsTextMode() const {
  return !video_.graphics();
}

void Machine::MachDefaultColors(uint8_t* foreground, uint8_t* background) const {
  // SCREEN 1 reports 3 and SCREEN 2 reports 1, the highest attribute of each; the others report
  // the foreground that COLOR set. The text mode drops the higher bits, so foreground 17 is
  // reported as 1.
  if (video_.graphics()) {
    *foreground = video_.screenMode == 1   ? kTextAttributeMode1
                  : video_.screenMode == 2 ? kTextAttributeMode2
                                           : video_.graphicsForeground;
    *background = 0;
    return;
  }
  *foreground = video_.foreground & 15;
  *background = video_.background & 7;
}

// In the graphics modes the whole byte is the foreground attribute, with no background bits in it.
uint8_t Machine::MachTextAttribute() const {
  if (!video_.graphics()) return video_.TextAttribute();
  uint8_t foreground;
  uint8_t background;
  MachDefaultColors(&foreground, &background);
  return foreground;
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
  // A plain loop, because ThreadSanitizer intercepts memcpy and would still check the access
  // there, outside the reach of this function's attribute.
  for (size_t i = 0; i < count; ++i) to[i] = from[i];
}

// In the graphics modes the cells are the characters read back from the pixels.
DisplaySnapshot Machine::TakeDisplaySnapshot() const {
  DisplaySnapshot snapshot;
  // Keeps the width, page, cursor and palette in step with one another. The cells are not covered,
  // as their writers do not take this lock.
  std::lock_guard<std::mutex> lock(videoMutex_);
  snapshot.columns = video_.columns;
  snapshot.colour = video_.colourSwitch;
  int page = video_.visualPage;
  if (video_.graphics()) {
    for (int row = 1; row <= VideoState::kRows; ++row) {
      for (int column = 1; column <= video_.columns; ++column) {
        uint8_t* cell = snapshot.cells + ((row - 1) * video_.columns + column - 1) * 2;
        ReadGlyph(page, row, column, &cell[0], &cell[1]);
      }
    }
  } else {
    CopyVideoMemory(snapshot.cells, memory_.get() + kVideoMemory + page * video_.PageSize(),
                    video_.columns * VideoState::kRows * 2u);
  }
  snapshot.cursorRow = video_.cursorRow[page];
  snapshot.cursorColumn = video_.cursorColumn[page];
  snapshot.cursorVisible = video_.cursorVisible;
  snapshot.cursorStart = video_.cursorStart;
  snapshot.cursorStop = video_.cursorStop;
  snapshot.palette = video_.palette;
  snapshot.border = video_.border;
  return snapshot;
}

// Copies the raw video memory together with the state needed to interpret it, so a frame can be
// drawn from the result after the lock is released.
VideoFrameSource Machine::TakeFrameSource() const {
  VideoFrameSource source;
  std::lock_guard<std::mutex> lock(videoMutex_);
  const VideoMode& mode = *video_.mode;
  source.mode = &mode;
  source.columns = video_.columns;
  source.colour = video_.colourSwitch;
  source.palette = video_.palette;
  int page = video_.visualPage;
  source.cursorRow = video_.cursorRow[page];
  source.cursorColumn = video_.cursorColumn[page];
  source.cursorVisible = video_.cursorVisible;
  source.cursorStart = video_.cursorStart;
  source.cursorStop = video_.cursorStop;
  // The text mode has a border colour of its own, and in SCREEN 1 the border follows palette entry
  // 0. The other graphics modes leave borderRgb as it was constructed.
  if (!mode.graphics()) {
    source.borderRgb = PaletteColourRgb(VideoState::kDefaultPalette[video_.border & 15]);
  } else if (mode.number == 1) {
    source.borderRgb = PaletteColourRgb(video_.palette[0]);
  }
  switch (mode.kind) {
    case VideoMemoryKind::kText:
      source.memory.resize(video_.columns * VideoState::kRows * 2u);
      CopyVideoMemory(source.memory.data(), memory_.get() + kVideoMemory + page * video_.PageSize(),
                      source.memory.size());
      break;
    case VideoMemoryKind::kInterleaved:
      // The whole 4000h bytes are needed, since the odd lines lie in the upper half. There is no
      // page to choose.
      source.memory.resize(kInterleavedMemorySize);
      CopyVideoMemory(source.memory.data(), memory_.get() + kVideoMemory, source.memory.size());
      break;
    case VideoMemoryKind::kPlanar:
      // Only the visual page is copied, with the planes one after another: byte 5 of plane 2 ends
      // up at 2 * pageSize + 5.
      source.memory.resize(mode.planes * mode.pageSize);
      for (int p = 0; p < mode.planes; ++p) {
        CopyVideoMemory(source.memory.data() + p * mode.pageSize,
                        ega_.plane(p) + page * mode.pageSize, mode.pageSize);
      }
      break;
  }
  return source;
}

std::string Machine::VisibleScreenText() const {
  DisplaySnapshot snapshot = TakeDisplaySnapshot();
  std::string text;
  for (int row = 0; row < snapshot.rows; ++row) {
    std::string line;
    for (int column = 0; column < snapshot.columns; ++column) {
      AppendUtf8(line, Cp437ToUnicode(snapshot.cells[(row * snapshot.columns + column) * 2]));
    }
    // On a blank row the search returns npos, and adding 1 wraps to 0, so the whole line is
    // erased. Bytes of multi-byte UTF-8 characters are never equal to a space, so trimming cannot
    // split one.
    line.erase(line.find_last_not_of(' ') + 1);
    text += line;
    text += '\n';
  }
  return text;
}

}  // namespace okb
