package vornik.sql;

/**
 * DATE arithmetic and text conversion. A DATE is 7 bytes: century + 100, year of the century + 100, month, day,
 * hour + 1, minute + 1, second + 1.
 *
 * <p>No method throws. One that fails prints an SQLException and returns its error result: the array {0} or an empty
 * string; out arrays stay as they were. A DATE whose bytes ldxchk finds fault with fails every method but ldxchk.
 *
 * <p>A language is a name such as "GERMAN_GERMANY.AL32UTF8", or null for the one of the environment.
 */
public final class LdxLibServer {
  static {
    NativeLibrary.load();
  }

  private LdxLibServer() {}

  /** The local date and time. */
  public static native byte[] ldxgdt();
  /** A mask of the date's faults: 0 when it is valid, 0x8000 when it cannot be checked. */
  public static native int ldxchk(byte[] date);

  /** Adds months. The last day of a month stays the last day. */
  public static native byte[] ldxadm(byte[] date, int months);
  public static native byte[] ldxads(byte[] date, int days, int seconds);
  /** The last day of the date's month. */
  public static native byte[] ldxldd(byte[] date);
  /** The next date with this weekday, from 1 for the first day of the territory's week to 7. */
  public static native byte[] ldxnxd(byte[] date, int weekday);
  /** Rounds to a unit such as "MM". */
  public static native byte[] ldxrnd(byte[] date, String unit);
  /** Truncates to a unit such as "MM". */
  public static native byte[] ldxtrn(byte[] date, String unit);
  /** The months from the second date to the first, as a NUMBER. */
  public static native byte[] ldxsbm(byte[] first, byte[] second);
  /** The first date less the second: the differences of their days and of their times, which may differ in sign. */
  public static native void ldxsub(byte[] first, byte[] second, int[] days, int[] seconds);

  /** The date of a Julian day number and the seconds since midnight. */
  public static native byte[] ldxdfd(int day, int seconds);
  /** The Julian day number of a date and its seconds since midnight. */
  public static native void ldxdtd(byte[] date, int[] day, int[] seconds);
  /** The Julian day number with the time as its fraction, as a NUMBER. */
  public static native byte[] ldxdyf(byte[] date);
  /** Splits a NUMBER of days into days and seconds; either beyond an int fails. */
  public static native void ldxftd(byte[] number, int[] day, int[] seconds);

  /** Writes a date under a format model. */
  public static native String ldxdts(byte[] date, String format, String language);
  /** Reads a date under a format model. A missing year or month is the current one. */
  public static native byte[] ldxstd(String text, String format, String language);
}
