// The natives of vornik.sql.LnxLibServer that need no language. They are the hot path of the bridge.

#include <cmath>
#include <type_traits>

#include "java/src/vornik/sql/native_call.h"

namespace vornik::bridge {
namespace {

class NumberCall : public NativeCall {
 public:
  NumberCall(JNIEnv* env, const char* method) : NativeCall(env, "NUMBER", method) {}

  /** The result of operation(n, nlen, out, outlen, settings...). */
  template <class Operation, class... Settings>
  jbyteArray unary(Operation operation, jbyteArray array, Settings... settings) const {
    const NumberArgument n{*this, array};
    if (!n) return refuse<decltype(operation(nullptr, 0, nullptr, nullptr, settings...))>();
    return result_of([&](u8* out, u64* outlen) { return operation(n.data(), n.size(), out, outlen, settings...); });
  }

  /**
   * The result of operation(a, alen, b, blen, out, outlen). The second array is read first: the operand copied last
   * cannot be loaded until its copy has landed, and a quotient needs its divisor sooner than its dividend.
   */
  template <class Operation>
  jbyteArray binary(Operation operation, jbyteArray first, jbyteArray second) const {
    const NumberArgument b{*this, second};
    const NumberArgument a{*this, first};
    if (!a || !b) return refuse<decltype(operation(nullptr, 0, nullptr, 0, nullptr, nullptr))>();
    return result_of(
        [&](u8* out, u64* outlen) { return operation(a.data(), a.size(), b.data(), b.size(), out, outlen); });
  }

  /** What conversion(n, nlen, &value, size, settings...) stores; 0 for a refused argument. */
  template <class Value, class Conversion, class... Settings>
  Value converted(Conversion conversion, jbyteArray array, Settings... settings) const {
    const NumberArgument n{*this, array};
    Value value = 0;
    if (n) {
      conversion(n.data(), n.size(), &value, sizeof value, settings...);
    } else {
      report();
    }
    return value;
  }

 private:
  /** The operations that return a status, the inverse trigonometric ones, fail with an empty array. */
  template <class Status>
  jbyteArray refuse() const {
    report();
    return std::is_void_v<Status> ? error_array() : new_zeroed_array(0);
  }

  template <class Compute>
  jbyteArray result_of(Compute compute) const {
    NumberResult result;
    using Status = decltype(compute(result.bytes, &result.length));
    if constexpr (std::is_void_v<Status>) {
      compute(result.bytes, &result.length);
    } else if (compute(result.bytes, &result.length) == LNX_FAILED) {
      return refuse<Status>();
    }
    return new_array(result.view());
  }
};

/** Gives an operation that works in place the shape of the others. */
template <void (*kStep)(u8*, u64*)>
void on_a_copy(const u8* n, u64 nlen, u8* out, u64* outlen) {
  lnxcopy(n, nlen, out, outlen);
  kStep(out, outlen);
}

/** Java names the value first, the library the base. */
void logarithm(const u8* x, u64 xlen, const u8* base, u64 baselen, u8* out, u64* outlen) {
  lnxlog(base, baselen, x, xlen, out, outlen);
}

void store_first(const NativeCall& call, jbooleanArray array, bool value) {
  JNIEnv* env = call.env();
  if (env->GetArrayLength(array) == 0) return;
  jboolean* elements = call.checked(env->GetBooleanArrayElements(array, nullptr));
  if (elements == nullptr) return;
  elements[0] = value ? JNI_TRUE : JNI_FALSE;
  env->ReleaseBooleanArrayElements(array, elements, 0);
}

}  // namespace
}  // namespace vornik::bridge

using namespace vornik::bridge;

// clang-format off
#define UNARY_NATIVE(name, operation, ...) \
  NUMBER_NATIVE(jbyteArray, name, jbyteArray n) { \
    return NumberCall{env, #name}.unary(operation, n __VA_OPT__(,) __VA_ARGS__); \
  }
#define COUNTED_NATIVE(name) \
  NUMBER_NATIVE(jbyteArray, name, jbyteArray n, jint count) { return NumberCall{env, #name}.unary(name, n, count); }
#define BINARY_NATIVE(name, operation) \
  NUMBER_NATIVE(jbyteArray, name, jbyteArray a, jbyteArray b) { return NumberCall{env, #name}.binary(operation, a, b); }

UNARY_NATIVE(lnxabs, lnxabs)
UNARY_NATIVE(lnxneg, lnxneg)
UNARY_NATIVE(lnxinc, on_a_copy<lnxinc>)
UNARY_NATIVE(lnxdec, on_a_copy<lnxdec>)
UNARY_NATIVE(lnxflo, lnxflo, LNX_FLOOR)
UNARY_NATIVE(lnxceil, lnxflo, LNX_CEILING)
UNARY_NATIVE(lnxsqr, lnxsqr)
UNARY_NATIVE(lnxln, lnxln)
UNARY_NATIVE(lnxexp, lnxqtra, LNX_EXP)
UNARY_NATIVE(lnxcos, lnxqtra, LNX_COS)
UNARY_NATIVE(lnxsin, lnxqtra, LNX_SIN)
UNARY_NATIVE(lnxtan, lnxqtra, LNX_TAN)
UNARY_NATIVE(lnxcsh, lnxqtra, LNX_COSH)
UNARY_NATIVE(lnxsnh, lnxqtra, LNX_SINH)
UNARY_NATIVE(lnxtnh, lnxqtra, LNX_TANH)

COUNTED_NATIVE(lnxrou)
COUNTED_NATIVE(lnxtru)
COUNTED_NATIVE(lnxfpr)
COUNTED_NATIVE(lnxshift)
COUNTED_NATIVE(lnxpow)

BINARY_NATIVE(lnxadd, lnxadd)
BINARY_NATIVE(lnxsub, lnxsub)
BINARY_NATIVE(lnxmul, lnxmul)
BINARY_NATIVE(lnxdiv, lnxdiv)
BINARY_NATIVE(lnxmod, lnxmod)
BINARY_NATIVE(lnxbex, lnxbex)
BINARY_NATIVE(lnxlog, logarithm)
// clang-format on

NUMBER_NATIVE(jbyteArray, lnxasin, jbyteArray n) { return NumberCall{env, "asin"}.unary(lnxqtri, n, LNX_ASIN); }
NUMBER_NATIVE(jbyteArray, lnxacos, jbyteArray n) { return NumberCall{env, "acos"}.unary(lnxqtri, n, LNX_ACOS); }
NUMBER_NATIVE(jbyteArray, lnxatan, jbyteArray n) { return NumberCall{env, "atan"}.unary(lnxqtri, n, LNX_ATAN); }
NUMBER_NATIVE(jbyteArray, lnxatan2, jbyteArray y, jbyteArray x) {
  return NumberCall{env, "atan2"}.binary(lnxatn2, y, x);
}

NUMBER_NATIVE(jbyteArray, lnxsca, jbyteArray number, jint limit, jint scale, jbooleanArray overflow) {
  const NumberCall call{env, "lnxsca"};
  const NumberArgument n{call, number};
  if (!n || overflow == nullptr) {
    call.report();
    return call.error_array();
  }
  NumberResult result;
  u32 overflowed = 0;
  lnxsca(n.data(), n.size(), result.bytes, &result.length, limit, scale, &overflowed);
  store_first(call, overflow, overflowed != 0);
  return call.new_array(result.view());
}

NUMBER_NATIVE(jdouble, lnxnur, jbyteArray n) { return NumberCall{env, "lnxnur"}.converted<jdouble>(lnxnur, n); }
NUMBER_NATIVE(jlong, lnxsni, jbyteArray n) { return NumberCall{env, "lnxsni"}.converted<jlong>(lnxsni, n, LNX_SIGNED); }

NUMBER_NATIVE(jbyteArray, lnxmin, jlong value) {
  NumberResult result;
  lnxmin(&value, sizeof value, LNX_SIGNED, result.bytes, &result.length);
  return NumberCall{env, "lnxmin"}.new_array(result.view());
}

// A value out of range is reported, and its infinity or zero is returned all the same. NaN is no value.
NUMBER_NATIVE(jbyteArray, lnxren__D, jdouble value) {  // NOLINT(bugprone-reserved-identifier): JNI's overload suffix
  const NumberCall call{env, "lnxren"};
  if (std::isnan(value)) {
    call.report();
    return call.error_array();
  }
  NumberResult result;
  lnxren(&value, sizeof value, result.bytes, &result.length);
  const i32 kind = lnxint(result.bytes, result.length);
  if (kind == LNX_POSITIVE_INFINITY || kind == LNX_NEGATIVE_INFINITY) {
    call.report_code("OVERFLOW");
  } else if (lnxsgn(result.bytes, result.length) == 0 && value != 0) {
    call.report_code("UNDERFLOW");
  }
  return call.new_array(result.view());
}
