import static vornik.sql.LnxLibServer.*;

import java.math.BigDecimal;
import java.math.BigInteger;
import java.math.MathContext;
import java.math.RoundingMode;
import java.util.Random;
import java.util.function.Supplier;

class NumberScenes extends Checks {
  static void expectValue(byte[] actual, BigDecimal expected) {
    expect(value(actual), expected.stripTrailingZeros());
  }

  static void expectNear(byte[] actual, double expected) {
    expect(Math.abs(lnxnur(actual) / expected - 1) < 1e-13, true);
  }

  static BigDecimal anyValue(Random random) {
    return BigDecimal.valueOf(random.nextLong() >> random.nextInt(40), random.nextInt(12));
  }

  static void arithmetic() {
    Random random = new Random(1);
    for (int i = 0; i < 2000; i++) {
      BigDecimal x = anyValue(random);
      BigDecimal y = anyValue(random);
      byte[] a = number(x);
      byte[] b = number(y);
      int places = random.nextInt(12) - 4;
      expectValue(lnxadd(a, b), x.add(y));
      expectValue(lnxsub(a, b), x.subtract(y));
      expectValue(lnxmul(a, b), x.multiply(y));
      expectValue(lnxdiv(lnxmul(a, b), b), x);
      expectValue(lnxmod(a, b), x.remainder(y));
      expectValue(lnxabs(a), x.abs());
      expectValue(lnxneg(a), x.negate());
      expectValue(lnxflo(a), x.setScale(0, RoundingMode.FLOOR));
      expectValue(lnxceil(a), x.setScale(0, RoundingMode.CEILING));
      expectValue(lnxrou(a, places), x.setScale(places, RoundingMode.HALF_UP));
      expectValue(lnxtru(a, places), x.setScale(places, RoundingMode.DOWN));
      expectValue(lnxfpr(a, places + 5), x.round(new MathContext(places + 5)));
      expectValue(lnxshift(a, places), x.scaleByPowerOfTen(places));
      expectValue(lnxpow(a, 2), x.pow(2));
      expectValue(lnxmin(x.unscaledValue().longValue()), new BigDecimal(x.unscaledValue()));
      expect(lnxsni(a), x.longValue());
    }
    expect(lnxinc(number(99)), number(100));
    expect(lnxdec(number(100)), number(99));
    expect(lnxsni(number(BigInteger.ONE.shiftLeft(70).negate())), Long.MIN_VALUE);

    boolean[] overflow = {false, true};
    expect(lnxsca(number("99.96"), 2, 1, overflow), number(100));
    expect(overflow, new boolean[] {true, true});
    expect(lnxsca(number("1.25"), 2, 1, new boolean[0]), number("1.3"));
  }

  static void functions() {
    final double x = 0.625;
    byte[] n = lnxren(x);
    expectValue(n, new BigDecimal(x));
    expectNear(lnxsqr(n), Math.sqrt(x));
    expectNear(lnxexp(n), Math.exp(x));
    expectNear(lnxln(n), Math.log(x));
    expectNear(lnxlog(n, number(10)), Math.log10(x));
    expectNear(lnxbex(number(3), n), Math.pow(3, x));
    expectNear(lnxsin(n), Math.sin(x));
    expectNear(lnxcos(n), Math.cos(x));
    expectNear(lnxtan(n), Math.tan(x));
    expectNear(lnxsnh(n), Math.sinh(x));
    expectNear(lnxcsh(n), Math.cosh(x));
    expectNear(lnxtnh(n), Math.tanh(x));
    expectNear(lnxasin(n), Math.asin(x));
    expectNear(lnxacos(n), Math.acos(x));
    expectNear(lnxatan(n), Math.atan(x));
    expectNear(lnxatan2(n, number(-2)), Math.atan2(x, -2));
  }

  static void text() {
    for (String set : new String[] {"AL32UTF8", "AL16UTF16", "ISO-8859-15"}) {
      String german = "GERMAN_GERMANY." + set;
      expect(lnxnfn(number("-1234.5"), "FM9G999D00L", german), "-1.234,50€");
      expect(lnxcpn("1,255", true, 5, true, 2, german), number("1.26"));
      expect(lnxnuc(number("1.5"), 6, german).trim(), "1,5");
    }
    expect(lnxfcn("1.234,50€", "9G999D00L", "GERMAN_GERMANY.AL32UTF8"), number("1234.5"));
    expect(lnxnuc(number("1234"), -10, "AMERICAN_AMERICA.CP037"), "1.2340E+03");
    for (String ebcdic : new String[] {"AMERICAN_AMERICA.CP037", "JAPANESE_JAPAN.CP930", "AMERICAN_AMERICA.UTFE"}) {
      expect(lnxnfn(number("1234.5"), "9999.99", ebcdic), " 1234.50");
      expect(lnxfcn("1,234.50", "9G999D99", ebcdic), number("1234.5"));
    }
    // Sets that switch by escapes: numerals are ASCII in them, and a symbol comes with its escapes.
    for (String language : new String[] {
             "JAPANESE_JAPAN.ISO-2022-JP", "KOREAN_KOREA.ISO-2022-KR", "SIMPLIFIED CHINESE_CHINA.HZ-GB-2312"}) {
      expect(lnxcpn("12.5", false, 0, false, 0, language), number("12.5"));
      expect(lnxnfn(number("12.345"), "99D999", language), " 12.345");
      expect(lnxnuc(number("12.345"), 10, language), "    12.345");
      expect(lnxfcn("12.345", "99D999", language), number("12.345"));
    }
    expect(lnxnfn(number("12.5"), "FML99D9", "JAPANESE_JAPAN.ISO-2022-JP"), "\uFFE512.5");
    expect(lnxnuc(number(1), 0, null), "");
    expect(lnxnfn(number("1e60"), "TM", null),
        "1"
            + "0".repeat(60));
    expect(lnxnfn(number(1), "0".repeat(32), ".AL16UTF16"),
        " "
            + "0".repeat(31) + "1");
    expect(lnxnfn(number(1), "9G9.9", null), "##########");
    // Too long to take in, and too wide for the formatter: neither is reported, and no text is cut.
    String nines = "9".repeat(65);
    String whole = "FM"
        + "9".repeat(60) + "V99MI";
    expect(reportsOf(() -> expect(lnxnfn(number(1), nines, null), "##########")), "");
    expect(reportsOf(() -> expect(lnxnfn(number(1), whole, null), "##########")), "");
    expect(lnxnfn(number(1), "9".repeat(49), null), " ".repeat(49) + "1");
    expect(number("7"
               + " ".repeat(200)),
        number(7));
    expect(number(""), number(0));
  }

  static void failures() {
    expectReport(() -> lnxasin(number(2)), new byte[0], "Error encountered in vornik.sql.NUMBER.asin");
    expectReport(() -> lnxatan2(number(0), number(0)), new byte[0], "NUMBER.atan2");
    expectReport(() -> lnxacos(null), new byte[0], "NUMBER.acos");
    expectReport(() -> lnxren(1e300), new byte[] {-1, 101}, "too large for a NUMBER");
    expectReport(() -> lnxren(1e-200), number(0), "too small for a NUMBER");
    expect(reportsOf(() -> lnxren(-0.0)), "");
    expectReport(() -> lnxfcn("1", "9G9.9", null), ERROR, "invalid number format");
    expectReport(() -> lnxfcn("123", "99", null), ERROR, "NUMBER.formattedTextToNumber");
    expectReport(() -> lnxfcn(" ".repeat(42) + "12", "99", null), ERROR, "NUMBER.formattedTextToNumber");
    expectReport(() -> number("1".repeat(130)), ERROR, "NUMBER.lnxcpn");
    expectReport(() -> lnxnuc(number(1), Integer.MIN_VALUE, null), "", "NUMBER.lnxnuc");
    expectReport(() -> lnxadd(new byte[0], new byte[22]), ERROR, "NUMBER.lnxadd");
    expectReport(() -> lnxsni(new byte[22]), 0L, "NUMBER.lnxsni");
    expectReport(() -> lnxcpn("99.995", true, 4, true, 2, null), ERROR, "NUMBER.lnxcpn");
    expectReport(() -> lnxcpn("1234.5678", true, 3, false, 0, null), ERROR, "NUMBER.lnxcpn");
    expect(lnxcpn("99.994", true, 4, true, 2, null), number("99.99"));
    expect(reportsOf(() -> expect(lnxcpn("none", true, 1, false, 0, null), number(0))), "");
  }

  static final byte[][] NO_NUMBERS = {
      null, {}, new byte[22], {-1}, {1}, {-63, 0}, {62}, {-63, 101}, {-63, 2, 1}, {62, 100, 102, 0, 5}};

  /** A call that fails: what its report ends with, and its error result. */
  record Call(String report, Object result, Supplier<Object> call) {}

  /** Every native, with each NUMBER it takes replaced by the argument; the name it reports, and its error result. */
  static Call[] numberCalls(byte[] x) {
    byte[] one = number(1);
    return new Call[] {
        new Call("lnxadd", ERROR, () -> lnxadd(x, one)),
        new Call("lnxadd", ERROR, () -> lnxadd(one, x)),
        new Call("lnxsub", ERROR, () -> lnxsub(x, one)),
        new Call("lnxsub", ERROR, () -> lnxsub(one, x)),
        new Call("lnxmul", ERROR, () -> lnxmul(x, one)),
        new Call("lnxmul", ERROR, () -> lnxmul(one, x)),
        new Call("lnxdiv", ERROR, () -> lnxdiv(x, one)),
        new Call("lnxdiv", ERROR, () -> lnxdiv(one, x)),
        new Call("lnxmod", ERROR, () -> lnxmod(x, one)),
        new Call("lnxmod", ERROR, () -> lnxmod(one, x)),
        new Call("lnxbex", ERROR, () -> lnxbex(x, one)),
        new Call("lnxbex", ERROR, () -> lnxbex(one, x)),
        new Call("lnxlog", ERROR, () -> lnxlog(x, number(10))),
        new Call("lnxlog", ERROR, () -> lnxlog(number(10), x)),
        new Call("lnxabs", ERROR, () -> lnxabs(x)),
        new Call("lnxneg", ERROR, () -> lnxneg(x)),
        new Call("lnxinc", ERROR, () -> lnxinc(x)),
        new Call("lnxdec", ERROR, () -> lnxdec(x)),
        new Call("lnxflo", ERROR, () -> lnxflo(x)),
        new Call("lnxceil", ERROR, () -> lnxceil(x)),
        new Call("lnxrou", ERROR, () -> lnxrou(x, 1)),
        new Call("lnxtru", ERROR, () -> lnxtru(x, 1)),
        new Call("lnxfpr", ERROR, () -> lnxfpr(x, 1)),
        new Call("lnxsca", ERROR, () -> lnxsca(x, 2, 1, new boolean[1])),
        new Call("lnxshift", ERROR, () -> lnxshift(x, 1)),
        new Call("lnxsqr", ERROR, () -> lnxsqr(x)),
        new Call("lnxpow", ERROR, () -> lnxpow(x, 2)),
        new Call("lnxexp", ERROR, () -> lnxexp(x)),
        new Call("lnxln", ERROR, () -> lnxln(x)),
        new Call("lnxsin", ERROR, () -> lnxsin(x)),
        new Call("lnxcos", ERROR, () -> lnxcos(x)),
        new Call("lnxtan", ERROR, () -> lnxtan(x)),
        new Call("lnxsnh", ERROR, () -> lnxsnh(x)),
        new Call("lnxcsh", ERROR, () -> lnxcsh(x)),
        new Call("lnxtnh", ERROR, () -> lnxtnh(x)),
        new Call("asin", new byte[0], () -> lnxasin(x)),
        new Call("acos", new byte[0], () -> lnxacos(x)),
        new Call("atan", new byte[0], () -> lnxatan(x)),
        new Call("atan2", new byte[0], () -> lnxatan2(x, one)),
        new Call("atan2", new byte[0], () -> lnxatan2(one, x)),
        new Call("lnxsni", 0L, () -> lnxsni(x)),
        new Call("lnxnur", 0.0, () -> lnxnur(x)),
        new Call("lnxnuc", "", () -> lnxnuc(x, 10, null)),
        new Call("lnxnfn", "", () -> lnxnfn(x, "999", null)),
    };
  }

  /** The natives' other arguments: texts, models, sizes, precisions, arrays and doubles. A long is always valid. */
  static Call[] otherCalls() {
    byte[] one = number(1);
    return new Call[] {
        new Call("NUMBER.lnxcpn", ERROR, () -> lnxcpn(null, false, 0, false, 0, null)),
        new Call("NUMBER.lnxcpn", ERROR, () -> lnxcpn("1".repeat(130), false, 0, false, 0, null)),
        new Call("NUMBER.lnxcpn", ERROR, () -> lnxcpn("1.5", true, -1, false, 0, null)),
        new Call("NUMBER.formattedTextToNumber", ERROR, () -> lnxfcn(null, "99", null)),
        new Call("NUMBER.formattedTextToNumber", ERROR, () -> lnxfcn("1", null, null)),
        new Call("NUMBER.formattedTextToNumber", ERROR, () -> lnxfcn("1".repeat(44), "9", null)),
        new Call("invalid number format", ERROR, () -> lnxfcn("1", "9X9", null)),
        new Call("NUMBER.lnxnfn", "", () -> lnxnfn(one, null, null)),
        new Call("NUMBER.lnxnuc", "", () -> lnxnuc(one, 46, null)),
        new Call("NUMBER.lnxnuc", "", () -> lnxnuc(one, Integer.MIN_VALUE, null)),
        new Call("NUMBER.lnxsca", ERROR, () -> lnxsca(one, 2, 1, null)),
        new Call("NUMBER.lnxren", ERROR, () -> lnxren(Double.NaN)),
    };
  }

  static void invalidArguments() {
    for (byte[] x : NO_NUMBERS) {
      for (Call call : numberCalls(x)) {
        try {
          expectReport(call.call, call.result, "NUMBER." + call.report);
        } catch (AssertionError e) {
          throw new AssertionError(call.report + " of " + java.util.Arrays.toString(x), e);
        }
      }
    }
    for (Call call : otherCalls()) expectReport(call.call, call.result, call.report);
    // Zeros after a NUMBER are no fault.
    expect(lnxadd(new byte[] {-63, 2, 0, 0}, number(1)), number(2));
  }
}
