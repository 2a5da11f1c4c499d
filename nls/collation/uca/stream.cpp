#include "nls/collation/uca/stream.h"

#include "lxcs.h"
#include "lxu.h"
#include "nls/collation/uca/neighbours.h"
#include "nls/collation/uca/tables.h"
#include "nls/env/objects.h"

namespace vornik::nls::uca {
namespace {

constexpr PrimaryRange kLeadPrimaries{kFirstLeadPrimary, kLastLeadPrimary + 1};

constexpr bool is_hiragana(u16 unit) {
  return (unit >= 0x3041 && unit <= 0x3096) || (unit >= 0x309D && unit <= 0x309F);
}

u32 value_of_unit(const lxucactx& ctx, u16 unit) {
  return unit == 0 ? 0 : (*reinterpret_cast<const UnitTrie*>(ctx.trie))[unit];
}

Reading read_value(lxucactx& ctx, u32 value, u32 units) {
  switch (tag_of(value)) {
    case SortTag::Contraction: return read_contraction(ctx, value, units);
    case SortTag::Context: return read_in_context(ctx, value, units);
    case SortTag::UcaUnmapped:
      implicit_elements({ctx.unit, units}, ctx.common_secondary, ctx.own_elements);
      return {{ctx.own_elements, 2}, units, ctx.unit[0]};
    default: return {listed_elements(*ctx.sort, value, ctx.own_elements), units, ctx.unit[0]};
  }
}

Reading read_character(lxucactx& ctx) {
  if (!utf16::is_surrogate(ctx.unit[0])) return read_value(ctx, value_of_unit(ctx, ctx.unit[0]), 1);
  if (utf16::is_high(ctx.unit[0])) look_ahead(ctx, 2);
  if (!utf16::starts_with_pair(ctx.unit, ctx.available)) return read_value(ctx, kUnmapped, 1);
  return read_value(ctx, supplementary_value(*ctx.sort, ctx.unit[0], ctx.unit[1]), 2);
}

/** Makes `elements`, after variable weighting, the context's current ones. */
[[gnu::always_inline]] inline void deliver(lxucactx& ctx, Elements elements, u16 deciding_unit) {
  const lxucaparam param = ctx.param;
  ctx.element = ctx.own_elements;
  ctx.element_count = static_cast<u16>(elements.size());
  ctx.quaternary = ctx.quaternaries;
  ctx.quaternary_count = has_quaternaries(param) ? static_cast<u16>(elements.size()) : 0;
  if (elements.empty()) return;
  if (!hides_variables(param)) {
    for (u32 i = 0; i < elements.size(); ++i) ctx.own_elements[i] = elements[i];
    return;
  }

  const PrimaryRange variables{ctx.first_variable, ctx.sort->uca_variable_end};
  bool after_lead = false;
  for (u32 i = 0; i < elements.size(); ++i) {
    const lxucace element = elements[i];
    const Weights weights = shift(element, variables.holds(element) && !after_lead, ctx.after_variable);
    ctx.own_elements[i] = weights.element;
    ctx.quaternaries[i] = weights.quaternary;
    after_lead = kLeadPrimaries.holds(element);
  }
  if ((param & LX_COLLATION_HIRAGANA) != 0 && ctx.own_elements[0] != 0 && is_hiragana(deciding_unit)) {
    ctx.quaternaries[0] = kHiraganaQuaternary;
  }
}

[[gnu::noinline]] void produce_elements(lxucactx& ctx) {
  if (ctx.available < ctx.needed) lxucaConvertAndDecompose(&ctx);
  const Reading reading = ctx.available == 0 ? Reading{} : read_character(ctx);
  end_look_ahead(ctx, reading.units);
  consume(ctx, reading.units);
  deliver(ctx, reading.elements, reading.deciding_unit);
}

}  // namespace

Collator::Collator(const lxhnd* handle, lxcollid id, lxucaparam param, u32 flags, lxglo* area)
    : sort_(sort_at(sort_index(id), area)),
      charset_(charset_of(handle, area)),
      param_(param),
      flags_(flags & ~kStartsShiftedOut) {
  binding_.unicode_set = handle->unicode_set;
  binding_.area = area;
  binding_.sort = sort_index(id);  // for finding the slots of the objects, which the contexts name
  binding_.charset = handle->charset;
  lxuCvtToCtx(&binding_, area);
}

void Collator::start(lxucactx& ctx, const Operand& text) const {
  const bool native_units = charset_->id == LXCS_ID_NATIVE_UTF16;
  ctx.param = param_;
  ctx.flags = flags_ | (text.shifted_out ? kStartsShiftedOut : 0);
  ctx.common_secondary = common_secondary(*sort_);
  ctx.first_variable = first_variable(*sort_);
  ctx.decomposition_mode = LXU_CANONICAL | (sort_->has(UcaOption::ListsSyllables) ? LXU_KEEP_SYLLABLES : 0);
  ctx.input = text.bytes;
  ctx.length = native_units ? text.length / sizeof(u16) : text.length;
  ctx.sort = sort_;
  ctx.trie = sort_->start(SortTable::UcaTrie);
  ctx.charset = native_units ? nullptr : charset_;
  ctx.handle = &binding_;
  ctx.area = binding_.area;
  restart(ctx);
}

}  // namespace vornik::nls::uca

using namespace vornik::nls;
using namespace vornik::nls::uca;

extern "C" void lxucaGetKey(lxucactx* ctx) {
  // Most characters are one unit with one element.
  if (ctx->available != 0 && ctx->needed == 1) [[likely]] {
    const u16 unit = ctx->unit[0];
    if (const lxucace value = value_of_unit(*ctx, unit); is_element(value) && !utf16::is_surrogate(unit)) [[likely]] {
      consume(*ctx, 1);
      deliver(*ctx, {&value, 1}, unit);
      return;
    }
  }
  produce_elements(*ctx);
}

extern "C" u32 lxucaIsIgnorable(const lxucactx* ctx, u32 level_number) {
  const auto level = static_cast<Level>(level_number);
  return level == Level::None || current(*ctx).up_to(level).none() ? 1 : 0;
}

extern "C" u32 lxucaSkipIgnorables(lxucactx* ctx, u32 level_word, u32 level_number) {
  while (ctx->element_count != 0 && lxucaIsIgnorable(ctx, level_number) != 0) {
    drop_element(*ctx, level_named(level_word));
  }
  return ctx->element_count;
}
