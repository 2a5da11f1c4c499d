// The texts of a calendar: handing them out in the handle's character set, and recognising them in its input.

#include <algorithm>
#include <array>
#include <cstring>
#include <string_view>

#include "lxcmp.h"
#include "lxg.h"
#include "lxh.h"
#include "lxo.h"
#include "nls/env/calendars/conversion.h"
#include "nls/env/calendars/eras.h"

namespace vornik::nls {
namespace {

using Text = std::string_view;

const u8* bytes_of(Text text) { return reinterpret_cast<const u8*>(text.data()); }

Text full_name(const lxemonth& month) { return {month.name, month.name_length}; }
Text abbreviation(const lxemonth& month) { return {month.abbreviation, month.abbreviation_length}; }

/** Converts a text of the calendar to the handle's character set, as much as fits, and returns its length. */
u64 to_handle_set(std::span<u8> out, Text text, const lxhnd* handle, lxglo* area) {
  if (out.empty()) return 0;
  return lxgcnv(out.data(), charset_of(handle, area), out.size(), text.data(), charset_at(handle->calendar_set, area),
                text.size(), area);
}

/** The text at a request's cursor, brought into the calendar's character set to be compared with names. */
class Input {
 public:
  Input(const lxhnd* handle, lxeifndreq& request) : handle_(handle), request_(request), calendar_handle_(*handle) {
    if (handle->calendar_set == handle->charset) {
      length_ = copy_to(text_);
      return;
    }
    calendar_handle_.charset = 0;  // its cached texts need no conversion
    if (lxpcset(handle->calendar_set, &calendar_handle_, area()) == 0) return;
    alignas(u16) Buffer copy;
    const u64 copied = copy_to(copy);
    length_ = lxgcnv(text_.data(), charset_of(&calendar_handle_, area()), text_.size(), copy.data(),
                     charset_of(handle, area()), copied, area());
    area()->status = LX_STATUS_OK;  // what follows the name need neither fit nor convert
  }

  /** If the text begins with the name, moves the cursor past it and answers the request with `number`. */
  bool accept(Text name, i32 number) {
    if (!begins_with(name)) return false;
    alignas(u16) Buffer converted;
    request_.length = static_cast<u16>(to_handle_set(converted, name, handle_, area()));
    request_.result = static_cast<u32>(number);
    const u32 characters =
        lxsCntChar(bytes_of(name), name.size(), LXS_NUL_TERMINATED | LXS_CHARACTERS, &calendar_handle_, area());
    lxoSkip(request_.cursor, characters, LXS_EXACT_LENGTH | LXS_CHARACTERS, area());
    return true;
  }

 private:
  using Buffer = std::array<u8, 256>;

  lxglo* area() const { return request_.area; }

  /** The handle's sort has no say: one that was made for another script may take all names for equal. */
  bool begins_with(Text name) const {
    constexpr u32 kFlags = LXS_NUL_TERMINATED | LXS_IGNORE_CASE | LXS_BINARY;
    return !name.empty() && name.size() <= length_ &&
           lxsCmpStr(text_.data(), name.size(), bytes_of(name), name.size(), kFlags, &calendar_handle_, area()) == 0;
  }

  /** The copy gets a shift byte of its own when the cursor is shifted out. */
  u64 copy_to(Buffer& buffer) const {
    lxmcur source = *request_.cursor;
    lxmcur copy;
    lxmopen(buffer.data(), buffer.size(), &copy, handle_, area(), LX_CURSOR_WRITE);
    return lxoCpStr(&copy, buffer.size(), &source, request_.length, LXS_NUL_TERMINATED, area());
  }

  const lxhnd* handle_;
  lxeifndreq& request_;
  lxhnd calendar_handle_;
  Buffer text_;
  u64 length_ = 0;
};

/** One request to one calendar. */
class Query {
 public:
  Query(const lxhnd* handle, const lxecdesc& calendar, lxeifndreq& request)
      : handle_(handle), calendar_(calendar), request_(request) {}

  bool answer(u32 item) const {
    switch (item) {
      case LXE_ITEM_NAME: return copy(calendar_.name);
      case LXE_ITEM_DESCRIPTION: return copy(calendar_.description);
      case LXE_ITEM_DATE_FORMAT: return copy(calendar_.date_format);
      case LXE_ITEM_MONTH_ABBREVIATION: return name_month(abbreviation);
      case LXE_ITEM_MONTH_NAME: return name_month(full_name);
      case LXE_MATCH_MONTH_ABBREVIATION: return match_month(abbreviation);
      case LXE_MATCH_MONTH_NAME: return match_month(full_name);
      case LXE_ITEM_ERA_ABBREVIATION: return name_era(LXE_ERA_ABBREVIATION);
      case LXE_ITEM_ERA_NAME: return name_era(LXE_ERA_NAME);
      case LXE_ITEM_OTHER_ERA_ABBREVIATION: return name_era(LXE_ERA_OTHER_ABBREVIATION);
      case LXE_ITEM_OTHER_ERA_NAME: return name_era(LXE_ERA_OTHER_NAME);
      case LXE_MATCH_ERA_ABBREVIATION: return match_era(LXE_ERA_ABBREVIATION);
      case LXE_MATCH_ERA_NAME: return match_era(LXE_ERA_NAME);
      case LXE_MATCH_OTHER_ERA_ABBREVIATION: return match_era(LXE_ERA_OTHER_ABBREVIATION);
      case LXE_MATCH_OTHER_ERA_NAME: return match_era(LXE_ERA_OTHER_NAME);
      case LXE_ITEM_ERA_FIRST_DAY:
      case LXE_ITEM_OTHER_ERA_FIRST_DAY: return give_era_day(&EraRecord::first_day);
      case LXE_ITEM_ERA_LAST_DAY:
      case LXE_ITEM_OTHER_ERA_LAST_DAY: return give_era_day(&EraRecord::last_day);
      default: return false;
    }
  }

 private:
  bool copy(Text text) const {
    if (request_.length == 0) {
      request_.length = static_cast<u16>(text.size());
      return true;
    }
    const u64 room = request_.length - 1;
    if (text.size() > room)
      return finish(
          lxsCpStr(request_.buffer, room, bytes_of(text), text.size(), LXS_EXACT_LENGTH, handle_, request_.area));
    std::ranges::copy(text, request_.buffer);
    return finish(text.size());
  }

  bool convert(Text text) const {
    if (handle_->calendar_set == handle_->charset) return copy(text);
    if (request_.length == 0) return fail<bool>(request_.area, LX_STATUS_NO_ROOM);
    return finish(to_handle_set({request_.buffer, request_.length - 1U}, text, handle_, request_.area));
  }

  /** Ends the text with a zero byte, and a 16-bit one with a second where there is room. */
  bool finish(u64 length) const {
    std::memset(request_.buffer + length, 0, std::min<u64>(terminator_size(handle_), request_.length - length));
    request_.length = static_cast<u16>(length);
    return true;
  }

  bool name_month(Text (*name_of)(const lxemonth&)) const {
    const lxemonth* month = month_at(calendar_, request_.number);
    return month != nullptr && convert(name_of(*month));
  }

  bool name_era(size_t which) const {
    const Eras eras(handle_, calendar_, request_.area);
    const auto era = eras.at(request_.number);
    return eras.loaded() && era && convert(era->name(which));
  }

  bool give_era_day(i32 EraRecord::*which) const {
    const Eras eras(handle_, calendar_, request_.area);
    const auto era = eras.at(request_.number);
    if (eras.loaded() && era) request_.result = static_cast<u32>((*era).*which);
    return eras.loaded() && era.has_value();
  }

  /** From the last month down, so that "12" is not taken for "1". */
  bool match_month(Text (*name_of)(const lxemonth&)) const {
    Input input(handle_, request_);
    for (i32 number = calendar_.month_count; number >= 1; --number)
      if (input.accept(name_of(calendar_.months[number - 1]), number)) return true;
    return false;
  }

  bool match_era(size_t which) const {
    const Eras eras(handle_, calendar_, request_.area);
    if (!eras.loaded()) return false;
    Input input(handle_, request_);
    for (i32 index = 0; const auto era = eras.at(index); ++index)
      if (input.accept(era->name(which), index)) return true;
    return false;
  }

  const lxhnd* handle_;
  const lxecdesc& calendar_;
  lxeifndreq& request_;
};

}  // namespace
}  // namespace vornik::nls

using namespace vornik::nls;

extern "C" i32 lxeifnd(const lxhnd* handle, lxeifndreq* request, u32 item) {
  const lxecdesc* calendar = find_calendar(handle, request->area);
  if (calendar == nullptr || handle->calendar == LXE_GREGORIAN) return 0;
  return Query(handle, *calendar, *request).answer(item) ? 1 : 0;
}
