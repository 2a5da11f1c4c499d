package vornik.sql;

/**
 * NUMBER arithmetic and text conversion. A NUMBER is an array of 1 to 21 bytes with up to 40 decimal digits.
 *
 * <p>No method throws. One that fails prints an SQLException and returns its error result: the array {0} (which is also
 * negative infinity), an empty string, or 0. Arithmetic does not fail: overflow gives an infinity, underflow zero.
 *
 * <p>A language is a name such as "GERMAN_GERMANY.AL32UTF8", or null for the one of the environment.
 */
public final class LnxLibServer {
  static {
    NativeLibrary.load();
  }

  private LnxLibServer() {}

  public static native byte[] lnxadd(byte[] a, byte[] b);
  public static native byte[] lnxsub(byte[] a, byte[] b);
  public static native byte[] lnxmul(byte[] a, byte[] b);
  public static native byte[] lnxdiv(byte[] a, byte[] b);
  /** The remainder of a / b, with the sign of a. */
  public static native byte[] lnxmod(byte[] a, byte[] b);
  public static native byte[] lnxabs(byte[] n);
  public static native byte[] lnxneg(byte[] n);
  /** n + 1 for a counter from 1 to below 10^38; 1 for any other n. */
  public static native byte[] lnxinc(byte[] n);
  /** n - 1 for a counter from 1 to below 10^38; 0 for any other n. */
  public static native byte[] lnxdec(byte[] n);

  public static native byte[] lnxflo(byte[] n);
  public static native byte[] lnxceil(byte[] n);
  /** Rounds half away from zero to decimal places. */
  public static native byte[] lnxrou(byte[] n, int places);
  /** Truncates toward zero to decimal places. */
  public static native byte[] lnxtru(byte[] n, int places);
  /** Rounds to significant digits. */
  public static native byte[] lnxfpr(byte[] n, int digits);
  /** Rounds to a scale; overflow[0] tells whether the result has more integer digits than the limit. */
  public static native byte[] lnxsca(byte[] n, int limit, int scale, boolean[] overflow);
  /** n times 10 to the power of places. */
  public static native byte[] lnxshift(byte[] n, int places);

  public static native byte[] lnxsqr(byte[] n);
  public static native byte[] lnxpow(byte[] n, int power);
  public static native byte[] lnxbex(byte[] base, byte[] power);
  public static native byte[] lnxexp(byte[] n);
  public static native byte[] lnxln(byte[] n);
  public static native byte[] lnxlog(byte[] n, byte[] base);
  public static native byte[] lnxsin(byte[] n);
  public static native byte[] lnxcos(byte[] n);
  public static native byte[] lnxtan(byte[] n);
  public static native byte[] lnxsnh(byte[] n);
  public static native byte[] lnxcsh(byte[] n);
  public static native byte[] lnxtnh(byte[] n);

  // The error result of these four is an empty array.
  public static native byte[] lnxasin(byte[] n);
  public static native byte[] lnxacos(byte[] n);
  public static native byte[] lnxatan(byte[] n);
  public static native byte[] lnxatan2(byte[] y, byte[] x);

  public static native byte[] lnxmin(long value);
  /** Truncates to a long, saturating. */
  public static native long lnxsni(byte[] n);
  /** The first 15 digits of a double. A value out of range is reported, and gives an infinity or zero; NaN fails. */
  public static native byte[] lnxren(double value);
  public static native double lnxnur(byte[] n);

  /**
   * Reads the numeral that a text begins with, zero when there is none; rounds it when given a precision or a scale.
   * A numeral beyond the precision fails.
   */
  public static native byte[] lnxcpn(
      String text, boolean hasPrecision, int precision, boolean hasScale, int scale, String language);
  /** Right-aligns n in |size| bytes of text, at most 45. A negative size asks for scientific notation. */
  public static native String lnxnuc(byte[] n, int size, String language);
  /** Reads a text of at most 43 bytes under a format model. */
  public static native byte[] lnxfcn(String text, String format, String language);
  /** Writes n under a format model; as '#' characters when it does not fit or the model is none. */
  public static native String lnxnfn(byte[] n, String format, String language);
}
