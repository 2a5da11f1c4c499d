import static vornik.sql.LdxLibServer.*;
import static vornik.sql.LnxLibServer.*;

import java.lang.management.ManagementFactory;
import java.lang.management.ThreadMXBean;
import java.math.BigDecimal;
import java.math.BigInteger;
import java.math.MathContext;
import java.math.RoundingMode;
import java.text.DecimalFormat;
import java.text.DecimalFormatSymbols;
import java.time.LocalDate;
import java.time.LocalDateTime;
import java.time.format.DateTimeFormatter;
import java.util.Arrays;
import java.util.Locale;
import java.util.Random;
import java.util.concurrent.BrokenBarrierException;
import java.util.concurrent.CyclicBarrier;

/** Times the natives from Java. Each line of output is a row: name, peer, goal, and the two times in nanoseconds. */
public class Natives {
  static final int COUNT = 1024;
  static final int SAMPLES = 24;

  /** The JNI calls of a native of two NUMBERs, and of one of a NUMBER or DATE and an int, without their work. */
  static native byte[] empty(byte[] a, byte[] b);
  static native byte[] emptyUnary(byte[] a, int count);

  static final byte[][] NUMBERS = new byte[COUNT + 1][];
  static final byte[][] DATES = new byte[COUNT + 1][];

  interface Work {
    Object on(byte[][] numbers, byte[][] dates, int index);
  }

  static byte[][] copyOf(byte[][] values) {
    return Arrays.stream(values).map(byte[] ::clone).toArray(byte[][] ::new);
  }

  /** What a sample gives for each call: the wall-clock time, or the processor time of the calling thread. */
  enum Clock { WALL, CPU }

  static final ThreadMXBean THREADS = ManagementFactory.getThreadMXBean();

  static final int CALLS = 40 * COUNT;

  /** The clocks of one thread's run of the work, read by that thread. */
  record Run(long start, long end, long processorTime) {}

  static Run run(Work work, boolean shared, CyclicBarrier ready) {
    byte[][] numbers = shared ? NUMBERS : copyOf(NUMBERS);
    byte[][] dates = shared ? DATES : copyOf(DATES);
    Object[] results = new Object[COUNT];
    if (ready != null)
      await(ready);
    long start = System.nanoTime();
    long processorStart = THREADS.getCurrentThreadCpuTime();
    for (int i = 0; i < CALLS; i++) results[i % COUNT] = work.on(numbers, dates, i % COUNT);
    long processorTime = THREADS.getCurrentThreadCpuTime() - processorStart;
    return new Run(start, System.nanoTime(), processorTime);
  }

  /**
   * Runs the work in so many threads at once, on arrays that they share or on each one's own; the wall-clock
   * nanoseconds for each call of all threads together, or the processor nanoseconds for each call of one thread. The
   * threads start together, and each reads its own clocks, so a pause of the thread that waits for them counts for
   * nothing. One thread's work runs in the calling thread, so that the two samples of a pair run on the same core as a
   * rule. Processor time does not count the time in which a busy machine gives a thread no core, so it tells a cost
   * that threads share apart from the machine's load.
   */
  static double sample(Work work, int threads, boolean shared, Clock clock) throws InterruptedException {
    Run[] runs = new Run[threads];
    if (threads == 1) {
      runs[0] = run(work, shared, null);
    } else {
      Thread[] workers = new Thread[threads];
      CyclicBarrier ready = new CyclicBarrier(threads);
      for (int t = 0; t < threads; t++) {
        final int index = t;
        workers[t] = new Thread(() -> runs[index] = run(work, shared, ready));
        workers[t].start();
      }
      for (Thread worker : workers) worker.join();
    }
    long elapsed = clock == Clock.WALL ? Arrays.stream(runs).mapToLong(Run::end).max().getAsLong()
            - Arrays.stream(runs).mapToLong(Run::start).min().getAsLong()
                                       : Arrays.stream(runs).mapToLong(Run::processorTime).sum();
    return (double) elapsed / CALLS / threads;
  }

  static void await(CyclicBarrier barrier) {
    try {
      barrier.await();
    } catch (InterruptedException | BrokenBarrierException e) {
      throw new IllegalStateException(e);
    }
  }

  /**
   * Times the work beside its peer in adjacent pairs of samples, after one unrecorded pair that lets both be compiled.
   * A busy or shared machine runs a thread slower for a while now and then, and then slows both of a pair alike, so
   * the row gives the peer's best time and ours as that time times the median ratio of the pairs.
   */
  static void compare(String name, String peerName, double goal, Work ours, int threads, boolean shared, Clock clock,
      Work peer) throws InterruptedException {
    sample(ours, threads, shared, clock);
    sample(peer, 1, false, clock);
    double peerBest = Double.MAX_VALUE;
    double[] ratios = new double[SAMPLES];
    for (int i = 0; i < SAMPLES; i++) {
      double our = sample(ours, threads, shared, clock);
      double their = sample(peer, 1, false, clock);
      ratios[i] = our / their;
      peerBest = Math.min(peerBest, their);
    }
    Arrays.sort(ratios);
    System.out.printf(
        Locale.ROOT, "%s\t%s\t%f %f %f%n", name, peerName, goal, ratios[SAMPLES / 2] * peerBest, peerBest);
  }

  static void compare(String name, String peerName, double goal, Work ours, int threads, boolean shared, Work peer)
      throws InterruptedException {
    compare(name, peerName, goal, ours, threads, shared, Clock.WALL, peer);
  }

  static void compare(String name, String peerName, double goal, Work ours, Work peer) throws InterruptedException {
    compare(name, peerName, goal, ours, 1, false, peer);
  }

  public static void main(String[] args) throws InterruptedException {
    System.load(args[0]);
    Random random = new Random(1);
    BigDecimal[] decimals = new BigDecimal[COUNT + 1];
    BigDecimal[] amounts = new BigDecimal[COUNT + 1];
    byte[][] amountNumbers = new byte[COUNT + 1][];
    String[] numerals = new String[COUNT + 1];
    LocalDateTime[] times = new LocalDateTime[COUNT + 1];
    String[] digitTexts = new String[COUNT + 1];
    String[] frenchTexts = new String[COUNT + 1];
    String[] ourFrenchTexts = new String[COUNT + 1];
    final String model = "YYYY-MM-DD HH24:MI:SS";
    final String namesModel = "FMDay, DD Month YYYY";
    final String french = "FRENCH";
    DateTimeFormatter formatter = DateTimeFormatter.ofPattern("yyyy-MM-dd HH:mm:ss");
    DateTimeFormatter frenchFormatter = DateTimeFormatter.ofPattern("EEEE, dd MMMM yyyy", Locale.FRENCH);
    DecimalFormat german = new DecimalFormat("#,##0.00", DecimalFormatSymbols.getInstance(Locale.GERMANY));
    for (int i = 0; i <= COUNT; i++) {
      decimals[i] = new BigDecimal(
          new BigInteger(112, random).multiply(BigInteger.valueOf(i % 2 * 2 - 1)), 29 + random.nextInt(8));
      numerals[i] = decimals[i].toString();
      NUMBERS[i] = lnxcpn(numerals[i], false, 0, false, 0, null);
      amounts[i] = BigDecimal.valueOf(random.nextLong() % 100_000_000_000L, 2);
      amountNumbers[i] = lnxcpn(amounts[i].toString(), false, 0, false, 0, null);
      times[i] = LocalDateTime.of(1970, 1, 1, 0, 0).plusSeconds(random.nextInt(Integer.MAX_VALUE));
      digitTexts[i] = formatter.format(times[i]);
      frenchTexts[i] = frenchFormatter.format(times[i]);
      DATES[i] = ldxstd(digitTexts[i], model, null);
      ourFrenchTexts[i] = ldxdts(DATES[i], namesModel, french);
    }

    MathContext digits = new MathContext(40);
    Work add = (numbers, dates, i) -> lnxadd(numbers[i], numbers[i + 1]);
    Work subtract = (numbers, dates, i) -> lnxsub(numbers[i], numbers[i + 1]);
    Work multiply = (numbers, dates, i) -> lnxmul(numbers[i], numbers[i + 1]);
    Work divide = (numbers, dates, i) -> lnxdiv(numbers[i], numbers[i + 1]);
    Work round = (numbers, dates, i) -> lnxrou(numbers[i], 2);
    Work move = (numbers, dates, i) -> ldxadm(dates[i], i);
    Work moveDays = (numbers, dates, i) -> ldxads(dates[i], i, 3600);
    Work lastDay = (numbers, dates, i) -> ldxldd(dates[i]);
    Work nextDay = (numbers, dates, i) -> ldxnxd(dates[i], i % 7 + 1);
    Work nothing = (numbers, dates, i) -> empty(numbers[i], numbers[i + 1]);
    Work nothingOfANumber = (numbers, dates, i) -> emptyUnary(numbers[i], 2);
    Work nothingOfADate = (numbers, dates, i) -> emptyUnary(dates[i], i);
    Work print = (numbers, dates, i) -> ldxdts(dates[i], model, null);
    Work printNames = (numbers, dates, i) -> ldxdts(dates[i], namesModel, french);
    Work read = (numbers, dates, i) -> ldxstd(digitTexts[i], model, null);
    Work readNames = (numbers, dates, i) -> ldxstd(ourFrenchTexts[i], namesModel, french);
    Work readNumeral = (numbers, dates, i) -> lnxcpn(numerals[i], false, 0, false, 0, "AMERICAN_AMERICA");
    Work writeAmount = (numbers, dates, i) -> lnxnfn(amountNumbers[i], "999G999G999D99", "GERMAN");
    Work javaAdd = (numbers, dates, i) -> decimals[i].add(decimals[i + 1], digits);
    Work javaDivide = (numbers, dates, i) -> decimals[i].divide(decimals[i + 1], digits);
    Work javaMove = (numbers, dates, i) -> times[i].plusMonths(i);
    Work javaPrint = (numbers, dates, i) -> formatter.format(times[i]);
    Work javaPrintNames = (numbers, dates, i) -> frenchFormatter.format(times[i]);
    Work javaRead = (numbers, dates, i) -> LocalDateTime.parse(digitTexts[i], formatter);
    Work javaReadNames = (numbers, dates, i) -> LocalDate.parse(frenchTexts[i], frenchFormatter);
    Work javaReadNumeral = (numbers, dates, i) -> new BigDecimal(numerals[i]);
    Work javaWriteAmount = (numbers, dates, i) -> german.format(amounts[i].setScale(2, RoundingMode.HALF_UP));

    compare("native lnxadd, 34 digits", "empty native", 1.3, add, nothing);
    compare("native lnxsub, 34 digits", "empty native", 1.3, subtract, nothing);
    compare("native lnxmul, 34 digits", "empty native", 1.3, multiply, nothing);
    compare("native lnxdiv, 34 digits", "empty native", 1.3, divide, nothing);
    compare("native lnxrou, 34 digits", "empty native", 1.3, round, nothingOfANumber);
    compare("native ldxadm", "empty native", 1.3, move, nothingOfADate);
    compare("native ldxads", "empty native", 1.3, moveDays, nothingOfADate);
    compare("native ldxldd", "empty native", 1.3, lastDay, nothingOfADate);
    compare("native ldxnxd", "empty native", 1.3, nextDay, nothingOfADate);
    compare("native lnxadd, 34 digits", "BigDecimal.add", 0, add, javaAdd);
    compare("native lnxdiv, 34 digits", "BigDecimal.divide", 0, divide, javaDivide);
    compare("native ldxadm", "LocalDateTime.plusMonths", 0, move, javaMove);
    compare("native ldxdts, digits", "DateTimeFormatter.format", 2.5, print, javaPrint);
    compare("native ldxstd, digits", "LocalDateTime.parse", 2.5, read, javaRead);
    compare("native ldxdts, French names", "DateTimeFormatter.format", 3, printNames, javaPrintNames);
    compare("native ldxstd, French names", "LocalDate.parse", 3, readNames, javaReadNames);
    compare("native lnxcpn, AMERICAN_AMERICA", "new BigDecimal", 2.5, readNumeral, javaReadNumeral);
    compare("native lnxnfn, GERMAN 999G999G999D99", "DecimalFormat.format", 2.5, writeAmount, javaWriteAmount);
    // The empty native shares nothing, so its rows show what the machine's load leaves of four threads.
    compare("empty native, four threads", "one thread", 0, nothing, 4, false, nothing);
    compare("native lnxadd, four threads", "one thread", 1 / 3.5, add, 4, false, add);
    compare("native lnxadd, four threads, shared arrays", "one thread", 1 / 3.5, add, 4, true, add);
    compare("native ldxdts, four threads", "one thread", 1 / 3.5, print, 4, false, print);
    compare("native ldxdts, four threads, shared arrays", "one thread", 1 / 3.5, print, 4, true, print);
    compare("empty native, four threads, processor time", "one thread", 0, nothing, 4, false, Clock.CPU, nothing);
    compare("native lnxadd, four threads, processor time", "one thread", 0, add, 4, false, Clock.CPU, add);
    compare(
        "native lnxadd, four threads, shared arrays, processor time", "one thread", 0, add, 4, true, Clock.CPU, add);
    compare("native ldxadm, four threads, processor time", "one thread", 0, move, 4, false, Clock.CPU, move);
    compare("native ldxdts, four threads, shared arrays, processor time", "one thread", 0, print, 4, true, Clock.CPU,
        print);
  }
}
