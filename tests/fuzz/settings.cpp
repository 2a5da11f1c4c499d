// The values of the NLS settings, handed to the calls that apply them as the environment's handle is built: any
// value for any setting, under any handle. The texts: the value, then a date to read under the handle's own model.

#include <csetjmp>
#include <cstring>

#include "ldxfmt.h"
#include "lxh.h"
#include "tests/fuzz/harnesses.h"

namespace vornik::fuzz {
namespace {

constexpr u64 kRooms[] = {0, 1, 2, 3, 8, 32, 256};

/** A refused value leaves the handle as it was. */
void apply(lxhnd& handle, u32 setting, const Buffer& value, lxglo* area, Input& input) {
  const lxhnd before = handle;
  if (setting == LX_ENV_VARIABLES - 1) {
    lxhdisp(value, value.size(), &handle, area);
    return;
  }
  const u32 item = lxhenvqlxcmap[setting];
  if (item == LX_ITEM_NONE) return;
  if (lxhlmod(&handle, value, value.size(), item, input.flag(), input.flag(), area) == 0)
    LAW(std::memcmp(&before, &handle, sizeof handle) == 0);
}

/** The text of the item that a setting sets keeps to its room and its terminator. */
void read_item(const lxhnd& handle, u32 setting, lxglo* area, Input& input) {
  const u32 item = lxhenvqlxcmap[setting];
  if (item == LX_ITEM_NONE) return;
  const u64 room = input.one_of(kRooms);
  const Buffer out(room);
  lxhlinfo(&handle, item, out, room, area);
  lxhninfo(&handle, item, area);
}

void jump_back(ldxctx* ctx, i32 /*error*/) { std::longjmp(*static_cast<std::jmp_buf*>(ctx->callback_argument), 1); }

/** The handle's date model compiles when a context begins, or the context reports it. */
[[gnu::noinline]] void use_dates(lxhnd& handle, lxglo* area, const Buffer& text) {
  std::jmp_buf point;
  ldxctx ctx;
  if (setjmp(point) != 0) return;
  ldxnbeg(&ctx, &handle, jump_back, &point, area->table, area);
  char out[256];
  const ldxdate today = {2024, 2, 29, 13, 14, 15};
  ldxdts(&ctx, out, sizeof out, &today, nullptr);
  ldxdate read;
  ldxstd(&ctx, &read, nullptr, text, text.size(), nullptr);
}

}  // namespace

void settings(Input& input, const Locales& locales) {
  lxglo* area = locales.area();
  std::optional<lxhnd> handle = locales.handle(input);
  if (!handle) return;
  for (u32 values = 1 + input.below(3); values != 0; --values) {
    const u32 setting = input.below(LX_ENV_VARIABLES);
    apply(*handle, setting, Buffer(locales.text(input, *handle)), area, input);
    read_item(*handle, setting, area, input);
  }
  use_dates(*handle, area, Buffer(locales.text(input, *handle)));
}

}  // namespace vornik::fuzz
