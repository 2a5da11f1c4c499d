// A date error comes back here by longjmp, so nothing in this file has a destructor.

#include "src/corehto/lnx/text/day_number_output.h"

#include <csetjmp>

#include "ldx.h"
#include "lxg.h"
#include "src/corehto/lnx/operand.h"

namespace vornik::number {
namespace {

// Both models are eight units long, so the buffer that write_date sizes from the first one serves
// either. As sixteen bytes it leaves two for each character of the converted model.
constexpr u16 kDayFirst[] = {'D', 'D', '/', 'M', 'M', '/', 'Y', 'Y'};
constexpr u16 kMonthFirst[] = {'M', 'M', '/', 'D', 'D', '/', 'Y', 'Y'};

void write_date(ldxctx& ctx, Operand days, std::span<const u16> model, std::span<u8> room) {
  u8 text[sizeof kDayFirst];
  const u32 length =
      lxgu2t(text, charset_of(*ctx.handle, *ctx.area), sizeof text, model.data(), model.size(), 0, ctx.area);
  if (ctx.area->status != LX_STATUS_OK) ldxerr(&ctx, LDX_ERROR_NLS);
  ldxfmt format[LDX_FORMAT_MAX];
  ldxsto(&ctx, text, length, format, sizeof format);

  ldxjday day;
  ldxdate date;
  ldxftd(&ctx, days.data(), days.size(), &day);
  ldxdfd(&ctx, &day, &date);
  ldxdts(&ctx, room.data(), room.size(), &date, format);
}

}  // namespace

bool write_day_number(const Decimal& days, bool day_first, const TextContext& context, std::span<u8> room) {
  lxhnd handle = context.outer_handle();  // a date context may write to its handle
  handle.area = context.area();
  std::jmp_buf on_error;
  // ldxnbeg is given lnxnfterf, which jumps back to this point, so an error inside write_date
  // returns false and skips ldxend.
  if (setjmp(on_error) != 0) return false;
  ldxctx ctx;
  ldxnbeg(&ctx, &handle, lnxnfterf, &on_error, *handle.area->table_ref, handle.area);
  // The temporary Number lives to the end of this statement, so its operand stays readable
  // throughout write_date.
  write_date(ctx, Number{days}.operand(), day_first ? kDayFirst : kMonthFirst, room);
  ldxend(&ctx);
  return true;
}

}  // namespace vornik::number

extern "C" void lnxnfterf(ldxctx* ctx, i32 error) {
  // Even an error of 0 is noticed, because setjmp then returns 1.
  std::longjmp(*static_cast<std::jmp_buf*>(ctx->callback_argument), error);
}
