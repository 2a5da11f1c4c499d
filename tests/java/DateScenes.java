import static vornik.sql.LdxLibServer.*;

import java.time.DayOfWeek;
import java.time.LocalDateTime;
import java.time.format.DateTimeFormatter;
import java.time.temporal.JulianFields;
import java.time.temporal.TemporalAdjusters;
import java.util.Arrays;
import java.util.Locale;
import java.util.Random;
import java.util.function.Function;

class DateScenes extends Checks {
  static LocalDateTime anyTime(Random random) {
    return LocalDateTime.of(1700, 1, 1, 0, 0).plusDays(random.nextInt(2_000_000)).plusSeconds(random.nextInt(86400));
  }

  static void arithmetic() {
    Random random = new Random(1);
    for (int i = 0; i < 2000; i++) {
      LocalDateTime time = anyTime(random);
      byte[] date = date(time);
      int n = random.nextInt(2000) - 1000;
      int day = (int) time.getLong(JulianFields.JULIAN_DAY);
      int second = time.toLocalTime().toSecondOfDay();
      LocalDateTime monthEnd = time.with(TemporalAdjusters.lastDayOfMonth());
      LocalDateTime later =
          time.equals(monthEnd) ? time.plusMonths(n).with(TemporalAdjusters.lastDayOfMonth()) : time.plusMonths(n);

      expect(ldxchk(date), 0);
      expect(ldxadm(date, n), date(later));
      expect(ldxads(date, n, 1000 * n), date(time.plusDays(n).plusSeconds(1000 * n)));
      expect(ldxldd(date), date(monthEnd));
      expect(ldxnxd(date, 2), date(time.with(TemporalAdjusters.next(DayOfWeek.MONDAY))));
      expect(ldxtrn(date, "MM"), date(time.toLocalDate().withDayOfMonth(1).atStartOfDay()));
      expect(ldxrnd(date, "DD"), date(time.plusHours(12).toLocalDate().atStartOfDay()));
      expect(ldxsbm(date(time.withDayOfMonth(9).plusMonths(n)), date(time.withDayOfMonth(9))), number(n));
      expect(ldxdfd(day, second), date);

      int[][] pair = {{0}, {0}};
      ldxdtd(date, pair[0], pair[1]);
      expect(pair, new int[][] {{day}, {second}});
      pair = new int[2][1];
      ldxftd(ldxdyf(date), pair[0], pair[1]);
      expect(pair, new int[][] {{day}, {second}});
    }
    int[][] pair = new int[2][1];
    ldxsub(date("2024-01-01T23:00"), date("2024-01-02T01:00"), pair[0], pair[1]);
    expect(pair, new int[][] {{-1}, {79200}});

    byte[] before = date(LocalDateTime.now());
    byte[] now = ldxgdt();
    expect(
        Arrays.compareUnsigned(before, now) <= 0 && Arrays.compareUnsigned(now, date(LocalDateTime.now())) <= 0, true);
  }

  static void text() {
    Random random = new Random(2);
    DateTimeFormatter formatter = DateTimeFormatter.ofPattern("EEEE, dd. MMMM yyyy HH:mm:ss", Locale.GERMAN);
    final String model = "FMDay, FMDD. FMMonthFM YYYY HH24:MI:SS";
    for (String set : new String[] {"AL32UTF8", "AL16UTF16", "ISO-8859-1", "CP037"}) {
      for (int i = 0; i < 200; i++) {
        LocalDateTime time = anyTime(random);
        expect(ldxdts(date(time), model, "GERMAN_GERMANY." + set), formatter.format(time));
        expect(ldxstd(formatter.format(time), model, "GERMAN_GERMANY." + set), date(time));
      }
    }
    expect(ldxdts(date("2024-02-29T00:00"), "FMMM\"月\" Day", "JAPANESE_JAPAN.CP930"), "2月 木曜日");
    // A name reaches NLS in modified UTF-8, short or long, where a zero unit is two bytes that end nothing.
    String blanks = " ".repeat(70);
    for (String[] name : new String[][] {{"GERMAN", "März"}, {"GERMAN\0", "March"}, {"\u00e4", "March"},
             {blanks + "GERMAN" + blanks, "März"}, {"GERMAN\0" + blanks, "March"}}) {
      expect(ldxdts(date("2024-03-01T00:00"), "FMMonth", name[0]), name[1]);
    }
    expect(ldxstd("2024"
                   + " ".repeat(300),
               "YYYY", null)[1],
        (byte) 124);
  }

  static void failures() {
    byte[] date = date("9999-12-31T00:00");
    expectReport(() -> ldxadm(date, 1), ERROR, "Error encountered in vornik.sql.DATE.addMonths");
    expectReport(() -> ldxads(new byte[6], 0, 0), ERROR, "DATE.addJulianDays");
    expectReport(() -> ldxdfd(0, 0), ERROR, "DATE.fromJulianDays");
    expectReport(() -> ldxrnd(date, "MM DD"), ERROR, "DATE.round");
    expectReport(() -> ldxchk(null), 0x8000, "DATE.checkValidity");
    expectReport(() -> ldxdts(date, "ZZ", null), "", "invalid date format");
    expectReport(() -> ldxdts(date, " ".repeat(255) + "DD", null), "", "DATE.toText");
    expectReport(() -> ldxstd("1", "DD DD", null), ERROR, "invalid date format");
    expectReport(() -> ldxstd("13", "MM", null), ERROR, "DATE.fromText");
    int[] untouched = {7};
    expectReport(() -> {
      ldxdtd(date, untouched, new int[0]);
      return untouched;
    }, new int[] {7}, "DATE.toJulianDays");
  }

  /** Arrays that are no DATE: none, too short, and bytes that checkValidity finds fault with, field by field. */
  static final byte[][] NO_DATES = {null, {}, {120, 124, 3, 1, 1, 1}, {120, 124, 13, 1, 1, 1, 1},
      {120, 124, 0, 1, 1, 1, 1}, {120, 124, 2, 30, 1, 1, 1}, {120, 123, 2, 29, 1, 1, 1}, {120, 124, 1, 0, 1, 1, 1},
      {120, 124, 4, 31, 1, 1, 1}, {120, 124, 1, 1, 25, 1, 1}, {120, 124, 1, 1, 0, 1, 1}, {120, 124, 1, 1, 1, 61, 1},
      {120, 124, 1, 1, 1, 1, 0}, {(byte) 201, 100, 1, 1, 1, 1, 1}, {100, 100, 1, 1, 1, 1, 1},
      {115, (byte) 182, 10, 10, 1, 1, 1}, {52, 100, 1, 1, 1, 1, 1}, {120, (byte) 200, 1, 1, 1, 1, 1},
      {-1, -1, -1, -1, -1, -1, -1}};

  /** A native with a method name for its reports, its error result, and a way to call it with one argument. */
  record Native<T>(String method, Object error, Function<T, Object> call) {}

  /** What a native that answers in int arrays leaves in them; untouched, they hold 7. */
  interface PairNative {
    void call(int[] days, int[] seconds);
  }

  static int[][] pairOf(PairNative call, int[] days, int[] seconds) {
    call.call(days, seconds);
    return new int[][] {days, seconds};
  }

  static int[][] pairOf(PairNative call) {
    return pairOf(call, new int[] {7}, new int[] {7});
  }

  static final Object UNTOUCHED = new int[][] {{7}, {7}};

  static final byte[] DATE = date("2024-03-01T10:20:30");

  @SafeVarargs
  static <T> void expectEachRefused(T[] values, Native<T>... natives) {
    for (T value : values) {
      for (Native<T> n : natives) {
        try {
          expectReport(() -> n.call().apply(value), n.error(), "DATE." + n.method());
        } catch (AssertionError e) {
          throw new AssertionError(
              n.method() + " of " + Arrays.deepToString(new Object[] {value}) + ": " + e.getMessage());
        }
      }
    }
  }

  // Every argument that the natives cannot take gives a report and the native's error result, never a value.
  static void invalidArguments() {
    expectEachRefused(NO_DATES, new Native<byte[]>("addMonths", ERROR, d -> ldxadm(d, 1)),
        new Native<byte[]>("addJulianDays", ERROR, d -> ldxads(d, 1, 0)),
        new Native<byte[]>("lastDayOfMonth", ERROR, d -> ldxldd(d)),
        new Native<byte[]>("setDayOfWeek", ERROR, d -> ldxnxd(d, 1)),
        new Native<byte[]>("round", ERROR, d -> ldxrnd(d, "MM")),
        new Native<byte[]>("truncate", ERROR, d -> ldxtrn(d, "MM")),
        new Native<byte[]>("diffInMonths", ERROR, d -> ldxsbm(d, DATE)),
        new Native<byte[]>("diffInMonths", ERROR, d -> ldxsbm(DATE, d)),
        new Native<byte[]>("toNumber", ERROR, d -> ldxdyf(d)),
        new Native<byte[]>("toJulianDays", UNTOUCHED, d -> pairOf((a, b) -> ldxdtd(d, a, b))),
        new Native<byte[]>("diffInJulianDays", UNTOUCHED, d -> pairOf((a, b) -> ldxsub(d, DATE, a, b))),
        new Native<byte[]>("diffInJulianDays", UNTOUCHED, d -> pairOf((a, b) -> ldxsub(DATE, d, a, b))),
        new Native<byte[]>("toText", "", d -> ldxdts(d, "DD", null)));
    for (byte[] noDate : Arrays.copyOfRange(NO_DATES, 3, NO_DATES.length)) expect(ldxchk(noDate) != 0, true);
    expectEachRefused(Arrays.copyOf(NO_DATES, 3), new Native<byte[]>("checkValidity", 0x8000, d -> ldxchk(d)));

    // Out arrays that cannot take the pair: the other one is left as it was.
    int[][] noRoom = {null, {}};
    expectEachRefused(noRoom,
        new Native<int[]>(
            "toJulianDays", new int[] {7}, a -> pairOf((x, b) -> ldxdtd(DATE, a, b), a, new int[] {7})[1]),
        new Native<int[]>(
            "diffInJulianDays", new int[] {7}, a -> pairOf((x, b) -> ldxsub(DATE, DATE, b, a), new int[] {7}, a)[0]),
        new Native<int[]>(
            "numberToJulianDays", new int[] {7}, a -> pairOf((x, b) -> ldxftd(number(1), a, b), a, new int[] {7})[1]));
    // Bytes that are no NUMBER, and days beyond the 32 bits of a day number.
    byte[][] noDays = {null, {}, new byte[23], {-1}, {1}, {-63, 0}, {62}, number("2147483648"), number("-2147483649"),
        number("1e30"), {-1, 101}, {0}};
    expectEachRefused(
        noDays, new Native<byte[]>("numberToJulianDays", UNTOUCHED, n -> pairOf((a, b) -> ldxftd(n, a, b))));
    expect(pairOf((a, b) -> ldxftd(number("-2147483648.5"), a, b)), new int[][] {{-2147483648}, {-43200}});
    expect(pairOf((a, b) -> ldxftd(number("2147483647.9"), a, b)), new int[][] {{2147483647}, {77760}});

    Integer[] noWeekdays = {0, 8, -1, 128, 255, 257, 258, Integer.MIN_VALUE, Integer.MAX_VALUE};
    expectEachRefused(noWeekdays, new Native<Integer>("setDayOfWeek", ERROR, w -> ldxnxd(DATE, w)));
    Integer[] noDayNumbers = {0, -1, 5373485, Integer.MIN_VALUE, Integer.MAX_VALUE};
    expectEachRefused(noDayNumbers, new Native<Integer>("fromJulianDays", ERROR, d -> ldxdfd(d, 0)));
    Integer[] noSeconds = {-1, 86400, Integer.MIN_VALUE, Integer.MAX_VALUE};
    expectEachRefused(noSeconds, new Native<Integer>("fromJulianDays", ERROR, s -> ldxdfd(1, s)));
    // Counts that lead out of the years that a DATE holds.
    Integer[] tooFar = {3_000_000, -3_000_000, Integer.MIN_VALUE, Integer.MAX_VALUE};
    expectEachRefused(tooFar, new Native<Integer>("addMonths", ERROR, n -> ldxadm(DATE, n)),
        new Native<Integer>("addJulianDays", ERROR, n -> ldxads(DATE, n, 0)));

    // Models, units and texts: none, too long, and ones that do not compile or read.
    String tooLong = "DD"
        + "-".repeat(300);
    String[] noUnits = {null, "", "ZZ", "MM DD", "-", tooLong};
    expectEachRefused(noUnits, new Native<String>("round", ERROR, u -> ldxrnd(DATE, u)),
        new Native<String>("truncate", ERROR, u -> ldxtrn(DATE, u)));
    String[] noModels = {null, tooLong};
    expectEachRefused(noModels, new Native<String>("toText", "", m -> ldxdts(DATE, m, null)),
        new Native<String>("fromText", ERROR, m -> ldxstd("1", m, null)));
    for (String model : new String[] {"ZZ", "9",
             "J-".repeat(50) + "JJ"
                 + "-".repeat(40)}) {
      expectReport(() -> ldxdts(DATE, model, null), "", "invalid date format");
      expectReport(() -> ldxstd("1", model, null), ERROR, "invalid date format");
    }
    expectEachRefused(new String[] {null,
                          "1"
                              + " ".repeat(10) + "x".repeat(300),
                          "32", "x"},
        new Native<String>("fromText", ERROR, t -> ldxstd(t, "DD", null)));
    expectReport(() -> ldxstd("1", "WW", null), ERROR, "invalid date format");
    // A language name that NLS does not know in part takes the defaults for that part, as names always have.
    for (String[] name : new String[][] {{"NO_SUCH.LANGUAGE", "March"}, {"GERMAN_GERMANY.NOSUCHSET", "März"}}) {
      expect(ldxdts(DATE, "FMMonth", name[0]), name[1]);
    }
  }
}
