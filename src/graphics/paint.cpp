// PAINT: span fill with an attribute or a tile, queued through the free memory.
#include "graphics/paint.h"

#include <algorithm>
#include <cstring>
#include <vector>

#include "base/errors.h"
#include "base/fixed_variables.h"
#include "expr/evaluator.h"
#include "expr/string_space.h"
#include "graphics/graphics_statements.h"
#include "program/char_fetch.h"

namespace okb {

namespace {

[[noreturn]] void IllegalFunctionCall(Interp& in) {
  RaiseError(in, kIllegalFunctionCall);
}

constexpr int kMaxTileRows = 64;
constexpr int kMaxPlanes = 16;
constexpr uint16_t kCompactBelow = 1000;
constexpr uint16_t kLeastQueueRoom = 18;

// A span still to examine: the row, its first and last x, and the direction of travel
// (+1 down, -1 up) from the span that queued it.
struct Span {
  int16_t y;
  int16_t left;
  int16_t right;
  int8_t direction;
};

// A ring of 7-byte spans in the free memory between the arrays and string space.
class SpanQueue {
 public:
  static constexpr uint16_t kEntrySize = 7;

  explicit SpanQueue(Interp& in)
      : in_(in),
        start_(in.mem.Word(fv::ArraysEnd)),
        capacity_((in.mem.Word(fv::StringSpaceBottom) - start_) / kEntrySize) {}

  bool Empty() const { return count_ == 0; }

  void Put(const Span& span) {
    if (count_ == capacity_) RaiseError(in_, kOutOfMemory);
    uint16_t at = static_cast<uint16_t>(start_ + put_ * kEntrySize);
    in_.mem.SetWord(at, static_cast<uint16_t>(span.y));
    in_.mem.SetWord(static_cast<uint16_t>(at + 2), static_cast<uint16_t>(span.left));
    in_.mem.SetWord(static_cast<uint16_t>(at + 4), static_cast<uint16_t>(span.right));
    in_.mem[static_cast<uint16_t>(at + 6)] = static_cast<uint8_t>(span.direction);
    put_ = (put_ + 1) % capacity_;
    ++count_;
  }

  Span Take() {
    uint16_t at = static_cast<uint16_t>(start_ + get_ * kEntrySize);
    Span span{static_cast<int16_t>(in_.mem.Word(at)),
              static_cast<int16_t>(in_.mem.Word(static_cast<uint16_t>(at + 2))),
              static_cast<int16_t>(in_.mem.Word(static_cast<uint16_t>(at + 4))),
              static_cast<int8_t>(in_.mem[static_cast<uint16_t>(at + 6)])};
    get_ = (get_ + 1) % capacity_;
    --count_;
    return span;
  }

 private:
  Interp& in_;
  uint16_t start_;
  int capacity_;
  int put_ = 0;
  int get_ = 0;
  int count_ = 0;
};

class Filler {
 public:
  Filler(Interp& in, const PaintPattern& pattern)
      : in_(in),
        machine_(in.machine),
        pattern_(pattern),
        planes_(in.machine.MachPlaneCount()),
        queue_(in),
        viewY1_(GraphicsWord(in, fv::ViewY1)),
        viewY2_(GraphicsWord(in, fv::ViewY2)) {}

  void Run(GraphicsPoint start) {
    SelectRow(start.y);
    bool changed = false;
    int right = machine_.MachPaintScanRight(start.x, start.y, &changed);
    if (right == start.x) return;  // a border pixel
    int left = machine_.MachPaintScanLeft(start.x, start.y, &changed);
    MarkVisited(start.y, left, right - 1);
    Queue({start.y, static_cast<int16_t>(left), static_cast<int16_t>(right - 1), -1});
    Queue({start.y, static_cast<int16_t>(left), static_cast<int16_t>(right - 1), 1});
    while (!queue_.Empty()) Examine(queue_.Take());
  }

 private:
  // Queues the row beyond `from` in its direction, if that row is inside the viewport.
  void Queue(Span from) {
    int y = from.y + from.direction;
    if (y < viewY1_ || y > viewY2_) return;
    queue_.Put({static_cast<int16_t>(y), from.left, from.right, from.direction});
  }

  // Finds the runs of non-border pixels that touch the span, paints each, and queues the row
  // beyond it, and the row back for the parts that stick out past the span.
  void Examine(Span span) {
    SelectRow(span.y);
    for (int x = span.left;;) {
      x = machine_.MachPaintSkipBorder(x, span.y, span.right);
      if (x > span.right) return;
      bool changedRight = false, changedLeft = false;
      int right = machine_.MachPaintScanRight(x, span.y, &changedRight);
      int left = machine_.MachPaintScanLeft(x, span.y, &changedLeft);
      int last = right - 1;
      if (changedRight || changedLeft || (backgroundRow_ && MarkVisited(span.y, left, last))) {
        Queue({span.y, static_cast<int16_t>(left), static_cast<int16_t>(last), span.direction});
        int8_t back = static_cast<int8_t>(-span.direction);
        if (left < span.left) {
          Queue({span.y, static_cast<int16_t>(left), static_cast<int16_t>(span.left - 1), back});
        }
        if (last > span.right) {
          Queue({span.y, static_cast<int16_t>(span.right + 1), static_cast<int16_t>(last), back});
        }
      }
      x = std::max(right, x + 1);
    }
  }

  // Tells the scans the tile row of `y`; a row equal to the background tile may be painted
  // over again, so it is tracked by the pixels this fill has reached.
  void SelectRow(int y) {
    if (!pattern_.tiled) {
      machine_.MachPaintSetTile(nullptr);
      return;
    }
    int row = ((y % pattern_.rows) + pattern_.rows) % pattern_.rows;
    const uint8_t* bytes = pattern_.tile + row * planes_;
    machine_.MachPaintSetTile(bytes);
    backgroundRow_ = std::memcmp(bytes, pattern_.background, planes_) == 0;
    if (backgroundRow_ && visited_.empty()) {
      width_ = GraphicsWord(in_, fv::ScreenMaxX) + 1;
      visited_.assign(static_cast<size_t>(width_) * (GraphicsWord(in_, fv::ScreenMaxY) + 1), 0);
    }
  }

  // Marks the pixels of a run on a background row as reached; true when some were not yet.
  bool MarkVisited(int y, int left, int last) {
    if (visited_.empty() || !backgroundRow_) return false;
    bool fresh = false;
    uint8_t* row = visited_.data() + static_cast<size_t>(y) * width_;
    for (int x = std::max(left, 0); x <= last && x < width_; ++x) {
      fresh |= row[x] == 0;
      row[x] = 1;
    }
    return fresh;
  }

  Interp& in_;
  MachineLayer& machine_;
  const PaintPattern& pattern_;
  int planes_;
  SpanQueue queue_;
  int viewY1_;
  int viewY2_;
  bool backgroundRow_ = false;
  int width_ = 0;
  std::vector<uint8_t> visited_;
};

// The bytes of a string argument, copied out before anything can move string space.
int TakeStringBytes(Interp& in, uint8_t* to, int limit) {
  uint16_t descriptor = AccumulatorString(in);
  int length = in.mem[descriptor];
  std::memcpy(to, in.mem.At(in.mem.Word(static_cast<uint16_t>(descriptor + 1))),
              std::min(length, limit));
  ReleaseTemporary(in, descriptor);
  return length;
}

bool Omitted(Interp& in) {
  uint8_t c = CurrentChar(in);
  return c == ',' || IsEndOfStatement(c);
}

// Three tile rows in a row equal to the background would let the fill run over its own work.
void CheckTileAgainstBackground(Interp& in, const PaintPattern& pattern, int planes) {
  int run = 0;
  for (int row = 0; row < pattern.rows; ++row) {
    bool same = std::memcmp(pattern.tile + row * planes, pattern.background, planes) == 0;
    run = same ? run + 1 : 0;
    if (run == 3) IllegalFunctionCall(in);
  }
}

}  // namespace

void FloodFill(Interp& in, GraphicsPoint start, const PaintPattern& pattern, bool mayMoveStrings) {
  const DataArea& m = in.mem;
  auto freeBytes = [&m] { return m.Word(fv::StringSpaceBottom) - m.Word(fv::ArraysEnd); };
  if (mayMoveStrings && freeBytes() < kCompactBelow) CollectGarbage(in);
  if (freeBytes() < kLeastQueueRoom) RaiseError(in, kOutOfMemory);
  if (!InsideViewport(in, start.x, start.y)) return;
  Filler(in, pattern).Run(start);
}

void StatementPaint(Interp& in) {
  RequireGraphicsMode(in);
  SkipAtSign(in);
  GraphicsPoint start = ParseGraphicsPoint(in);
  int planes = in.machine.MachPlaneCount();
  if (planes > kMaxPlanes) IllegalFunctionCall(in);
  PaintPattern pattern;
  int attribute = ForegroundAttribute(in);
  if (CurrentChar(in) == ',') {
    NextChar(in);
    if (!Omitted(in)) {
      EvaluateExpression(in);
      if (AccumulatorType(in) == kStringType) {
        int length = TakeStringBytes(in, pattern.tile, kMaxTileRows * planes);
        pattern.rows = (length + planes - 1) / planes;
        if (length == 0 || pattern.rows > kMaxTileRows) IllegalFunctionCall(in);
        pattern.tiled = true;
      } else {
        ConvertAccumulatorTo(in, kIntegerType);
        attribute = AccumulatorInteger(in);
      }
    }
  }
  if (pattern.tiled) {
    attribute = in.mem[fv::DrawColor];
  } else {
    SelectDrawColor(in, attribute);
  }
  int border = attribute;
  if (CurrentChar(in) == ',') {
    NextChar(in);
    if (!Omitted(in)) border = EvaluateInteger(in);
    if (CurrentChar(in) == ',') {
      NextChar(in);
      EvaluateExpression(in);
      RequireString(in);
      if (TakeStringBytes(in, pattern.background, planes) == 0) IllegalFunctionCall(in);
    }
  }
  if (!in.machine.MachPaintBorder(border)) IllegalFunctionCall(in);
  if (pattern.tiled) CheckTileAgainstBackground(in, pattern, planes);
  FloodFill(in, start, pattern, true);
}

}  // namespace okb
