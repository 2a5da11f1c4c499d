package vornik.core.lmx;

/** The codes of the failures that the natives report by code, and their messages. */
public final class CoreException {
  public static final byte BADFORMATORLD = 1;
  public static final byte BADFORMATORLN = 2;
  public static final byte OVERFLOW = 3;
  public static final byte UNDERFLOW = 4;

  private CoreException() {}

  public static String getMessage(byte code) {
    switch (code) {
      case BADFORMATORLD: return "invalid date format";
      case BADFORMATORLN: return "invalid number format";
      case OVERFLOW: return "overflow: the value is too large for a NUMBER";
      case UNDERFLOW: return "underflow: the value is too small for a NUMBER";
      default: return "unknown error " + code;
    }
  }
}
