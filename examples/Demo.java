import static vornik.sql.LdxLibServer.*;
import static vornik.sql.LnxLibServer.*;

/** An invoice, from text to text. Run it with scripts/demo. */
public class Demo {
  static final String GERMAN = "GERMAN_GERMANY.AL32UTF8";
  static final String JAPANESE = "JAPANESE_JAPAN.AL32UTF8";

  /** Reads a numeral as Americans write it. */
  static byte[] number(String numeral) {
    return lnxcpn(numeral, false, 0, false, 0, "AMERICAN_AMERICA");
  }

  public static void main(String[] args) {
    byte[] net = number("1234567890123456789.10");
    byte[] gross = lnxrou(lnxmul(net, number("1.19")), 2);
    System.out.println("gross amount: " + lnxnfn(gross, "FM9G999G999G999G999G999G990D00L", GERMAN));

    byte[] issued = ldxstd("2024-01-31", "YYYY-MM-DD", null);
    byte[] due = ldxadm(issued, 1);
    System.out.println("due:          " + ldxdts(due, "FMDay, DD. Month YYYY", GERMAN));
    System.out.println("              " + ldxdts(due, "FMYYYY\"年\"MM\"月\"DD\"日\" Day", JAPANESE));

    // A failure throws nothing. The virtual machine prints its report, and the caller knows it by the error result.
    System.out.println("\nReading 2023-02-29 has to fail, with a report on the error stream:");
    byte[] impossible = ldxstd("2023-02-29", "YYYY-MM-DD", null);
    System.out.println("result:       " + (impossible.length == 1 ? "no such date" : "accepted"));
  }
}
