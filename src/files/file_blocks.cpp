// File control blocks: the fixed array laid out at start-up and the blocks made on demand.
#include "files/file_blocks.h"

#include "base/errors.h"
#include "base/fixed_variables.h"
#include "base/interp.h"
#include "expr/expr_variables.h"
#include "expr/string_roots.h"
#include "expr/string_space.h"
#include "files/file_control_block.h"
#include "files/file_variables.h"

namespace okb {

namespace {

bool Preallocated(Interp& in) {
  return in.mem.Byte(fv::FileBlocksPreallocated) != 0;
}

uint16_t SlotOf(Interp& in, int number) {
  const DataArea& m = in.mem;
  return static_cast<uint16_t>(m.Word(fv::FileBlocksStart) + number * m.Word(fv::FileBlockSize));
}

// Moves every string descriptor, the block list and the file pointers that point into
// [from, to) by `delta`; descriptors into [freedFrom, freedTo) become empty.
void AdjustPointers(Interp& in, uint16_t from, uint16_t to, int delta, uint16_t freedFrom,
                    uint16_t freedTo) {
  const DataArea& m = in.mem;
  auto adjust = [&](uint16_t descriptor) {
    uint16_t address = m.Word(descriptor + 1);
    if (address >= freedFrom && address < freedTo) {
      m.SetByte(descriptor, 0);
    } else if (address >= from && address < to) {
      m.SetWord(descriptor + 1, static_cast<uint16_t>(address + delta));
    }
  };
  ForEachStringRoot(in, adjust);
  adjust(fv::ScratchDescriptor);
  for (uint16_t pointer : {fv::CurrentFile, fv::BlockBeingOpened}) {
    uint16_t address = m.Word(pointer);
    if (address >= freedFrom && address < freedTo) {
      m.SetWord(pointer, 0);
    } else if (address >= from && address < to) {
      m.SetWord(pointer, static_cast<uint16_t>(address + delta));
    }
  }
}

void ShiftBoundaries(Interp& in, int delta) {
  const DataArea& m = in.mem;
  for (uint16_t boundary : {fv::StringSpaceBottom, fv::StringSpaceTop, fv::DynamicBlockBottom})
    m.SetWord(boundary, static_cast<uint16_t>(m.Word(boundary) + delta));
  uint16_t bottom = m.Word(fv::DynamicBlockBottom);
  m.SetWord(fv::FileBlockList, bottom < m.Word(fv::StackFloor) ? bottom : 0);
}

// Makes room for a block of `size` bytes at the bottom of the block list by moving string
// space down.
uint16_t MakeOnDemandBlock(Interp& in, uint8_t number, uint16_t size) {
  const DataArea& m = in.mem;
  uint16_t room = static_cast<uint16_t>(size + fcb::kHeaderSize);
  auto gap = [&] { return m.Word(fv::StringSpaceBottom) - m.Word(fv::ArraysEnd); };
  if (gap() < room) CollectGarbage(in);
  if (gap() < room) RaiseError(in, kOutOfMemory);
  uint16_t stringsBottom = m.Word(fv::StringSpaceBottom);
  uint16_t oldBottom = m.Word(fv::DynamicBlockBottom);
  m.Move(static_cast<uint16_t>(stringsBottom - room), stringsBottom, oldBottom - stringsBottom);
  AdjustPointers(in, stringsBottom, oldBottom, -room, 0, 0);
  ShiftBoundaries(in, -room);
  uint16_t header = m.Word(fv::DynamicBlockBottom);
  m.Fill(header, 0, room);
  m.SetByte(header + fcb::kHeaderNumber, number);
  m.SetWord(header + fcb::kHeaderNext, oldBottom);
  return static_cast<uint16_t>(header + fcb::kHeaderSize);
}

// Gives a block's memory back: everything below it moves up over it.
void RemoveOnDemandBlock(Interp& in, uint16_t block) {
  const DataArea& m = in.mem;
  uint16_t header = static_cast<uint16_t>(block - fcb::kHeaderSize);
  uint16_t next = m.Word(header + fcb::kHeaderNext);
  uint16_t room = static_cast<uint16_t>(next - header);
  uint16_t stringsBottom = m.Word(fv::StringSpaceBottom);
  uint16_t blocksBottom = m.Word(fv::DynamicBlockBottom);
  // Headers below the freed block keep pointing at their neighbours after the move.
  // The walk follows the links as they were, before this loop rewrites them.
  for (uint16_t h = blocksBottom; h < header;) {
    uint16_t after = m.Word(h + fcb::kHeaderNext);
    if (after <= h) break;
    m.SetWord(h + fcb::kHeaderNext, after == header ? next : static_cast<uint16_t>(after + room));
    h = after;
  }
  m.Move(static_cast<uint16_t>(stringsBottom + room), stringsBottom, header - stringsBottom);
  AdjustPointers(in, stringsBottom, header, room, header, next);
  ShiftBoundaries(in, room);
}

}  // namespace

// On-demand blocks lie between DynamicBlockBottom and StackFloor, each behind its header; a
// header's next word is the following header (StackFloor after the last block). The list
// only runs upward, so a link that does not (one a program POKEd) ends it.
uint16_t FindOnDemandBlock(Interp& in, int number) {
  const DataArea& m = in.mem;
  uint16_t floor = m.Word(fv::StackFloor);
  for (uint16_t header = m.Word(fv::DynamicBlockBottom); header < floor;) {
    if (m.Byte(header + fcb::kHeaderNumber) == number)
      return static_cast<uint16_t>(header + fcb::kHeaderSize);
    uint16_t next = m.Word(header + fcb::kHeaderNext);
    if (next <= header) break;
    header = next;
  }
  return 0;
}

uint16_t TakeBlock(Interp& in, uint8_t number, uint16_t size) {
  const DataArea& m = in.mem;
  uint16_t block;
  if (Preallocated(in)) {
    block = SlotOf(in, number);
    if (size > m.Word(fv::FileBlockSize)) RaiseError(in, kIllegalFunctionCall);
  } else {
    if (uint16_t stale = FindOnDemandBlock(in, number)) RemoveOnDemandBlock(in, stale);
    block = MakeOnDemandBlock(in, number, size);
  }
  // The fields are cleared; a random open clears its record buffer itself.
  uint16_t fields = size < fcb::kRecordBuffer ? size : fcb::kRecordBuffer;
  m.Fill(static_cast<uint16_t>(block + 1), 0, static_cast<uint32_t>(fields - 1));
  m.SetByte(block + fcb::kMode, kModeFree);
  m.SetWord(fv::BlockBeingOpened, block);
  return block;
}

void FreeBlock(Interp& in, uint16_t block) {
  in.mem.SetByte(block + fcb::kMode, kModeFree);
  if (in.mem.Word(fv::BlockBeingOpened) == block) in.mem.SetWord(fv::BlockBeingOpened, 0);
  if (!Preallocated(in)) RemoveOnDemandBlock(in, block);
}

}  // namespace okb
