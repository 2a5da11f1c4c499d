// The walk over the rows of a batch, which every batch form shares.
#pragma once

#include <algorithm>

#include "src/corehto/lnx/operand.h"

namespace vornik::number {

/** Whether no pointer is null. */
template <typename... Item>
constexpr bool all_given(const Item*... pointers) {
  return ((pointers != nullptr) && ...);
}

/** The rows of a batch. Without a bit vector, none is NULL. */
struct Rows {
  u32 count;
  const u8* nulls;

  bool is_null(u32 row) const { return nulls != nullptr && (nulls[row / 8] >> (row % 8) & 1) != 0; }

  /** Calls visit(row) for every row that is not NULL. */
  template <typename Visit>
  void for_each(Visit visit) const {
    for (u32 row = 0; row < count; ++row) {
      if (!is_null(row)) visit(row);
    }
  }
};

/** A setting that is given once for each row, or once for all. */
template <typename T>
class PerRow {
 public:
  PerRow(const T* values, u32 flags, u32 one_for_all) : values_(values), shared_((flags & one_for_all) != 0) {}
  T operator[](u32 row) const { return values_[shared_ ? 0 : row]; }

 private:
  const T* values_;
  bool shared_;
};

/** What a failed row does to its batch. */
class FailureRule {
 public:
  /** The rule of a form whose rows cannot fail. */
  FailureRule() = default;
  FailureRule(u32* cell, u32 flags) : cell_(cell), go_on_((flags & LNX_BATCH_GO_ON) != 0) {}

  bool applies() const { return cell_ != nullptr; }
  void reset() const {
    if (applies()) *cell_ = 0;
  }

  /** Records a failed row, and tells whether the batch goes on. */
  bool survives(u32 row) const {
    if (applies()) *cell_ = go_on_ ? *cell_ + 1 : row;
    return go_on_;
  }

 private:
  u32* cell_ = nullptr;
  bool go_on_ = true;
};

/** Runs succeeds(row) on the rows that are not NULL and skip(row) on the others. LNX_OK, or LNX_FAILED if it stops. */
template <typename Succeeds, typename Skip>
i32 walk_rows(Rows rows, FailureRule failures, Succeeds succeeds, Skip skip) {
  for (u32 row = 0; row < rows.count; ++row) {
    if (rows.is_null(row)) {
      skip(row);
    } else if (!succeeds(row) && !failures.survives(row)) {
      return LNX_FAILED;
    }
  }
  return LNX_OK;
}

template <typename Succeeds>
i32 walk_rows(Rows rows, FailureRule failures, Succeeds succeeds) {
  return walk_rows(rows, failures, succeeds, [](u32) {});
}

/** The buffer into which a batch packs its NUMBERs, and the arrays that tell where each went. */
struct PackedOutput {
  u8** pointers;
  u16* lengths;
  u8* buffer;
  u64 size;

  /** Whether the buffer offers kBufferSize bytes for every row that is not NULL. */
  bool has_room_for(Rows rows) const;

  void clear(u32 row) const {
    pointers[row] = nullptr;
    lengths[row] = 0;
  }
};

/**
 * Packs the result of compute(row, Number& result) for every row; compute tells whether the row succeeded.
 *
 * Nothing is written after a result, so the buffer may hold the operands of later rows.
 */
template <typename Compute>
i32 pack_rows(Rows rows, PackedOutput output, FailureRule failures, Compute compute) {
  const auto clear = [&](u32 row) { output.clear(row); };
  if (!output.has_room_for(rows)) {
    if (!failures.applies()) Rows{rows.count, nullptr}.for_each(clear);
    return LNX_NO_ROOM;
  }
  failures.reset();

  u8* next = output.buffer;
  const auto pack = [&](u32 row) {
    Number result;
    const bool succeeded = compute(row, result);
    output.pointers[row] = next;
    output.lengths[row] = static_cast<u16>(result.size());
    if (result.size() != 0) next = std::ranges::copy(result.operand().bytes(), next).out;
    return succeeded;
  };
  return walk_rows(rows, failures, pack, clear);
}

/** pack_rows() for an operation that cannot fail: compute(row, out) writes a length-prefixed NUMBER. */
template <typename Compute>
i32 pack_rows(Rows rows, PackedOutput output, Compute compute) {
  return pack_rows(rows, output, FailureRule{}, [&](u32 row, Number& result) {
    compute(row, result.buffer());
    return true;
  });
}

}  // namespace vornik::number
