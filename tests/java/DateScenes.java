import static vornik.sql.LdxLibServer.*;

import java.time.DayOfWeek;
import java.time.LocalDateTime;
import java.time.format.DateTimeFormatter;
import java.time.temporal.JulianFields;
import java.time.temporal.TemporalAdjusters;
import java.util.Arrays;
import java.util.Locale;
import java.util.Random;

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
      expect(ldxnxd(date, 256 + 2), date(time.with(TemporalAdjusters.next(DayOfWeek.MONDAY))));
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
}
