#include "files/file_blocks.h"

#include "core/errors.h"
#include "core/fixed_variables.h"
#include "core/interp.h"
#include "files/file_control_block.h"
#include "files/file_variables.h"

namespace okb {

namespace {

uint16_t SlotOf(Interp& in, int number) {
  const DataArea& m = in.mem;
  return static_cast<uint16_t>(m.Word(fv::FileBlocksStart) + number * m.Word(fv::FileBlockSize));
}

}  // namespace

int HighestFileNumber(Interp& in) {
  return static_cast<int>(in.mem.Byte(fv::FileBlockCount)) - 1;
}

uint16_t BlockAddressOf(Interp& in, int number) {
  if (number < 0 || number > HighestFileNumber(in)) return 0;
  return SlotOf(in, number);
}

uint16_t OpenBlockOf(Interp& in, int number) {
  uint16_t block = BlockAddressOf(in, number);
  return block != 0 && in.mem.Byte(block + fcb::kMode) != kModeFree ? block : 0;
}

uint16_t TakeBlock(Interp& in, uint8_t number, uint16_t size) {
  const DataArea& m = in.mem;
  uint16_t block = SlotOf(in, number);
  if (size > m.Word(fv::FileBlockSize)) RaiseError(in, kIllegalFunctionCall);
  // The fields are cleared; a random open clears its record buffer itself.
  uint16_t fields = size < fcb::kRecordBuffer ? size : fcb::kRecordBuffer;
  m.Fill(static_cast<uint16_t>(block + 1), 0, static_cast<uint32_t>(fields - 1));
  m.SetWord(fv::BlockBeingOpened, block);
  return block;
}

void FreeBlock(Interp& in, uint16_t block) {
  in.mem.SetByte(block + fcb::kMode, kModeFree);
  if (in.mem.Word(fv::BlockBeingOpened) == block) in.mem.SetWord(fv::BlockBeingOpened, 0);
}

int NumberOfBlock(Interp& in, uint16_t block) {
  const DataArea& m = in.mem;
  uint16_t size = m.Word(fv::FileBlockSize);
  return size == 0 ? 0 : (block - m.Word(fv::FileBlocksStart)) / size;
}

}  // namespace okb
