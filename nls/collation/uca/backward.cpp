// The secondary level read from the end of the strings. Elements come only forwards, so a ring keeps the last few, and
// the string is read again for each window before those.

#include <iterator>

#include "nls/collation/uca/stream.h"

namespace vornik::nls::uca {
namespace {

/** An lxucaring with a window wide enough that ordinary strings are read once. */
struct WideRing {
  u32 total;
  u16 oldest;
  u16 newest;
  u16 weights[2048];
};

constexpr u32 kWholeString = ~0U;

template <class Ring>
class BackwardReader {
 public:
  BackwardReader(lxucactx& ctx, Ring& ring) : ctx_(ctx), ring_(ring) {}

  /** Empties the ring and reads at least `least` elements, to the end of a character, but no more than `most`. */
  void fill(u32 least, u32 most) {
    ring_.total = 0;
    ring_.oldest = 0;
    ring_.newest = before(0);
    while (ring_.total < least && fetch(ctx_)) {
      for (; ctx_.element_count != 0 && ring_.total < most; drop_element(ctx_, Level::Secondary)) {
        push(static_cast<u16>(secondary_of(*ctx_.element)));
      }
    }
  }

  /** Passes over zero weights and returns the next weight, which stays in the ring; 0 at the start of the string. */
  u16 peek() {
    while (!empty() || move_window()) {
      if (ring_.weights[ring_.newest] != 0) return ring_.weights[ring_.newest];
      pop();
    }
    return 0;
  }

  void pop() { ring_.newest = before(ring_.newest); }

 private:
  static constexpr u32 kSlots = std::extent_v<decltype(Ring::weights)>;
  static constexpr u32 kWindow = kSlots - 1;

  static u16 after(u32 slot) { return static_cast<u16>((slot + 1) % kSlots); }
  static u16 before(u32 slot) { return static_cast<u16>((slot + kSlots - 1) % kSlots); }

  [[nodiscard]] bool empty() const { return after(ring_.newest) == ring_.oldest; }

  void push(u16 weight) {
    ring_.newest = after(ring_.newest);
    ring_.weights[ring_.newest] = weight;
    if (++ring_.total > kWindow) ring_.oldest = after(ring_.oldest);
  }

  bool move_window() {
    if (ring_.total <= kWindow) return false;
    const u32 earlier = ring_.total - kWindow;
    restart(ctx_);
    fill(earlier, earlier);
    return !empty();
  }

  lxucactx& ctx_;
  Ring& ring_;
};

}  // namespace

}  // namespace vornik::nls::uca

using namespace vornik::nls;
using namespace vornik::nls::uca;

extern "C" i32 lxoCmpStrUCABackwardly(lxmcur* a, u64 alen, lxmcur* b, u64 blen, lxucaparam param, u32 flags,
                                      u64* aconsumed, u64* bconsumed, lxcollid id, lxglo* glo) {
  ContextPair pair{a, alen, b, blen, param, flags, id, glo};
  WideRing rings[2];
  BackwardReader first{pair.a, rings[0]};
  BackwardReader second{pair.b, rings[1]};
  first.fill(kWholeString, kWholeString);
  second.fill(kWholeString, kWholeString);
  pair.report(aconsumed, bconsumed);
  for (;; first.pop(), second.pop()) {
    const u16 a_weight = first.peek();
    const u16 b_weight = second.peek();
    if (b_weight == 0) return a_weight == 0 ? 0 : kLonger;
    if (a_weight != b_weight) return order_of(a_weight, b_weight);
  }
}

extern "C" void lxucaFillWeightBuffer(lxucactx* ctx, lxucaring* ring, u32 upto) {
  BackwardReader{*ctx, *ring}.fill(upto, kWholeString);
}

extern "C" u32 lxucaCheckWeightBackwardly(lxucactx* ctx, lxucaring* ring, u32 /*upto*/) {
  return BackwardReader{*ctx, *ring}.peek() != 0 ? 1 : 0;
}
