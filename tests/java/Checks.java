import java.io.ByteArrayOutputStream;
import java.io.PrintStream;
import java.math.BigDecimal;
import java.math.BigInteger;
import java.time.LocalDateTime;
import java.util.Arrays;
import java.util.Objects;
import java.util.function.Supplier;

/** Runs the scene named on the command line, and holds what the scenes share. */
public class Checks {
  static final byte[] ERROR = {0};

  public static void main(String[] args) throws Exception {
    String[] scene = args[0].split("\\.");
    Class.forName(scene[0]).getDeclaredMethod(scene[1]).invoke(null);
  }

  static void expect(Object actual, Object expected) {
    if (!Objects.deepEquals(actual, expected)) {
      throw new AssertionError("got, then expected: " + Arrays.deepToString(new Object[] {actual, expected}));
    }
  }

  /** What the natives print while the action runs. */
  static String reportsOf(Runnable action) {
    PrintStream original = System.err;
    ByteArrayOutputStream printed = new ByteArrayOutputStream();
    System.setErr(new PrintStream(printed));
    try {
      action.run();
    } finally {
      System.setErr(original);
    }
    return printed.toString();
  }

  /** The call gives the result and one report, whose message ends with the text. */
  static void expectReport(Supplier<Object> call, Object result, String text) {
    String reports = reportsOf(() -> expect(call.get(), result));
    expect(reports.lines()
               .filter(line -> line.contains("java.sql.SQLException: "))
               .map(line -> line.endsWith(text) ? text : line)
               .toArray(),
        new Object[] {text});
  }

  /** The value of a finite NUMBER, without trailing zeros. */
  static BigDecimal value(byte[] number) {
    int first = number[0] & 0xFF;
    boolean negative = first < 128;
    int exponent = negative ? 62 - first : first - 193;
    BigInteger digits = BigInteger.ZERO;
    for (int i = 1; i < number.length && number[i] != 102; i++, exponent--) {
      digits = digits.multiply(BigInteger.valueOf(100)).add(BigInteger.valueOf(number[i] - (negative ? 101 : 1)));
    }
    return new BigDecimal(digits, -2 * (exponent + 1)).stripTrailingZeros();
  }

  static byte[] number(Object numeral) {
    return vornik.sql.LnxLibServer.lnxcpn(numeral.toString(), false, 0, false, 0, "AMERICAN_AMERICA");
  }

  static byte[] date(LocalDateTime t) {
    return new byte[] {(byte) (t.getYear() / 100 + 100), (byte) (t.getYear() % 100 + 100), (byte) t.getMonthValue(),
        (byte) t.getDayOfMonth(), (byte) (t.getHour() + 1), (byte) (t.getMinute() + 1), (byte) (t.getSecond() + 1)};
  }

  static byte[] date(String iso) {
    return date(LocalDateTime.parse(iso));
  }
}
