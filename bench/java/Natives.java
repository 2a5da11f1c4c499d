import static vornik.sql.LdxLibServer.*;
import static vornik.sql.LnxLibServer.*;

import java.math.BigDecimal;
import java.math.BigInteger;
import java.math.MathContext;
import java.time.LocalDateTime;
import java.time.format.DateTimeFormatter;
import java.util.Arrays;
import java.util.Locale;
import java.util.Random;

/** Times the natives from Java. Each line of output is a row: name, peer, goal, and the two times in nanoseconds. */
public class Natives {
  static final int COUNT = 1024;
  static final int SAMPLES = 12;

  static native byte[] empty(byte[] a, byte[] b);

  static final byte[][] NUMBERS = new byte[COUNT + 1][];
  static final byte[][] DATES = new byte[COUNT + 1][];

  interface Work {
    Object on(byte[][] numbers, byte[][] dates, int index);
  }

  /** JNI copies an argument back when it is released, so threads that share one would contend for its cache line. */
  static byte[][] copyOf(byte[][] values) {
    return Arrays.stream(values).map(byte[] ::clone).toArray(byte[][] ::new);
  }

  /** Runs the work in so many threads at once; the wall-clock nanoseconds for each call. */
  static double sample(Work work, int threads) throws InterruptedException {
    final int calls = 400 * COUNT;
    Thread[] workers = new Thread[threads];
    long start = System.nanoTime();
    for (int t = 0; t < threads; t++) {
      workers[t] = new Thread(() -> {
        byte[][] numbers = copyOf(NUMBERS);
        byte[][] dates = copyOf(DATES);
        Object[] results = new Object[COUNT];
        for (int i = 0; i < calls; i++) results[i % COUNT] = work.on(numbers, dates, i % COUNT);
      });
      workers[t].start();
    }
    for (Thread worker : workers) worker.join();
    return (double) (System.nanoTime() - start) / calls / threads;
  }

  static void compare(String name, String peerName, double goal, Work ours, int threads, Work peer)
      throws InterruptedException {
    double ourBest = Double.MAX_VALUE;
    double peerBest = Double.MAX_VALUE;
    for (int i = 0; i < SAMPLES; i++) {
      ourBest = Math.min(ourBest, sample(ours, threads));
      peerBest = Math.min(peerBest, sample(peer, 1));
    }
    System.out.printf(Locale.ROOT, "%s\t%s\t%f %f %f%n", name, peerName, goal, ourBest, peerBest);
  }

  public static void main(String[] args) throws InterruptedException {
    System.load(args[0]);
    Random random = new Random(1);
    BigDecimal[] decimals = new BigDecimal[COUNT + 1];
    LocalDateTime[] times = new LocalDateTime[COUNT + 1];
    final String model = "YYYY-MM-DD HH24:MI:SS";
    DateTimeFormatter formatter = DateTimeFormatter.ofPattern("yyyy-MM-dd HH:mm:ss");
    for (int i = 0; i <= COUNT; i++) {
      decimals[i] = new BigDecimal(
          new BigInteger(112, random).multiply(BigInteger.valueOf(i % 2 * 2 - 1)), 29 + random.nextInt(8));
      NUMBERS[i] = lnxcpn(decimals[i].toString(), false, 0, false, 0, null);
      times[i] = LocalDateTime.of(1970, 1, 1, 0, 0).plusSeconds(random.nextInt(Integer.MAX_VALUE));
      DATES[i] = ldxstd(formatter.format(times[i]), model, null);
    }

    MathContext digits = new MathContext(40);
    Work add = (numbers, dates, i) -> lnxadd(numbers[i], numbers[i + 1]);
    Work divide = (numbers, dates, i) -> lnxdiv(numbers[i], numbers[i + 1]);
    Work nothing = (numbers, dates, i) -> empty(numbers[i], numbers[i + 1]);
    Work move = (numbers, dates, i) -> ldxadm(dates[i], i);
    Work print = (numbers, dates, i) -> ldxdts(dates[i], model, null);
    Work javaAdd = (numbers, dates, i) -> decimals[i].add(decimals[i + 1], digits);
    Work javaDivide = (numbers, dates, i) -> decimals[i].divide(decimals[i + 1], digits);
    Work javaMove = (numbers, dates, i) -> times[i].plusMonths(i);
    Work javaPrint = (numbers, dates, i) -> formatter.format(times[i]);

    compare("native lnxadd, 34 digits", "empty native", 1.25, add, 1, nothing);
    compare("native lnxadd, 34 digits", "BigDecimal.add", 0, add, 1, javaAdd);
    compare("native lnxdiv, 34 digits", "BigDecimal.divide", 0, divide, 1, javaDivide);
    compare("native ldxadm", "LocalDateTime.plusMonths", 0, move, 1, javaMove);
    compare("native ldxdts", "DateTimeFormatter.format", 0, print, 1, javaPrint);
    compare("native lnxadd, four threads", "one thread", 1.0 / 3, add, 4, add);
    compare("native ldxdts, four threads", "one thread", 1.0 / 3, print, 4, print);
  }
}
