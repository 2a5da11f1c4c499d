import static vornik.sql.LdxLibServer.*;
import static vornik.sql.LnxLibServer.*;

import java.lang.invoke.MethodHandles;
import java.lang.invoke.VarHandle;
import java.lang.reflect.Method;
import java.lang.reflect.Modifier;
import java.util.Arrays;
import java.util.Comparator;
import java.util.List;
import java.util.Random;
import java.util.concurrent.Callable;
import java.util.concurrent.CompletableFuture;
import java.util.concurrent.ExecutorService;
import java.util.concurrent.Executors;
import java.util.concurrent.Future;
import java.util.concurrent.atomic.AtomicBoolean;
import java.util.stream.Stream;

class HostScenes extends Checks {
  static final String[] STRINGS = {null, "", "\0", "\uD800", "1.5", "31-DEC-99", "9G999D99L", "TM", "RN", "date", "XXX",
      "IW", "DD-MON-RR", "DL TS", "Day Month SYEAR RM J Q E EE", "\"", "月".repeat(90), "9".repeat(300), "_.",
      "x".repeat(5000), ".AL16UTF16", "JAPANESE_JAPAN.CP930", "RUSSIAN.UTFE", "THAI.GB18030", ".ISO-2022-JP",
      ".ISO-2022-CN", ".HZ-GB-2312", ".ISO-2022-JP-FULLKANA", ".CNS-11643"};
  static final int[] INTS = {0, 1, -1, 7, 45, -45, 46, 255, 2451545, Integer.MAX_VALUE, Integer.MIN_VALUE};

  static Object anyArgument(Class<?> type, Random random) {
    if (type == int.class)
      return INTS[random.nextInt(INTS.length)];
    if (type == long.class)
      return random.nextLong();
    if (type == double.class)
      return Double.longBitsToDouble(random.nextLong());
    if (type == boolean.class)
      return random.nextBoolean();
    if (type == String.class)
      return STRINGS[random.nextInt(STRINGS.length)];
    if (random.nextInt(20) == 0)
      return null;
    if (type != byte[].class)
      return java.lang.reflect.Array.newInstance(type.getComponentType(), random.nextInt(3));
    byte[] bytes = new byte[random.nextInt(24)];
    random.nextBytes(bytes);
    return List.of(bytes, bytes, date(DateScenes.anyTime(random)), number(NumberScenes.anyValue(random)))
        .get(random.nextInt(4));
  }

  /** No argument crashes the machine or leaves an exception pending. */
  static void anyArguments() {
    List<Method> natives = Stream.of(vornik.sql.LnxLibServer.class, vornik.sql.LdxLibServer.class)
                               .flatMap(type -> Stream.of(type.getDeclaredMethods()))
                               .filter(method -> Modifier.isNative(method.getModifiers()))
                               .sorted(Comparator.comparing(Method::getName))
                               .toList();
    expect(natives.size(), 56);
    Random random = new Random(1);
    for (Method method : natives) {
      int rounds = Arrays.asList(method.getParameterTypes()).contains(String.class) ? 6000 : 500;
      for (int i = 0; i < rounds; i++) {
        Object[] arguments = Stream.of(method.getParameterTypes()).map(type -> anyArgument(type, random)).toArray();
        reportsOf(() -> {
          try {
            method.invoke(null, arguments);
          } catch (ReflectiveOperationException thrown) {
            throw new AssertionError(method.getName() + Arrays.deepToString(arguments), thrown);
          }
        });
      }
    }
  }

  static void manyThreads() throws Exception {
    Callable<Object> scenes = Executors.callable(() -> {
      DateScenes.text();
      NumberScenes.text();
      DateScenes.arithmetic();
    });
    ExecutorService threads = Executors.newFixedThreadPool(8);
    try {
      for (Future<Object> result : threads.invokeAll(java.util.Collections.nCopies(8, scenes))) result.get();
    } finally {
      threads.shutdown();
    }
  }

  /** The finalizer starts before the machine is up, and needs the longer function table too. */
  static void finalizerThread() throws Exception {
    CompletableFuture<String> text = new CompletableFuture<>();
    new Object() {
      @Override
      @SuppressWarnings({"deprecation", "removal"})
      protected void finalize() {
        text.complete(lnxnuc(lnxmin(5), 1, null));
      }
    };
    while (!text.isDone()) System.gc();
    expect(text.get(), "5");
  }

  static void german() {
    expect(lnxnfn(number("1.5"), "FM9D9L", null), "1,5€");
    expect(ldxdts(date("2024-03-01T00:00"), "FMMonth", null), "März");
    expect(ldxtrn(date("2024-03-01T00:00"), "DAY"), date("2024-02-26T00:00"));
  }

  static void builtIn() {
    expect(lnxnfn(number("1.5"), "FML9D9", "GERMAN_GERMANY"), "$1.5");
    expect(ldxdts(date("2024-03-01T00:00"), "FMMonth", null), "March");
  }

  static void persian() {
    expect(ldxdts(date("2024-03-21T00:00"), "YYYY-MM-DD", null), "1403-01-02");
    expect(ldxadm(date("2024-03-21T00:00"), 2), date("2024-05-22T00:00"));
  }

  static final String HINT = "start java with -agentpath:<VORNIK_HOME>/lib/libvornikhost.so";

  /** Without a host, every call that needs one says so, and the arithmetic works all the same. */
  static void withoutAgent() {
    for (int i = 0; i < 2; i++) {
      expectReport(() -> ldxgdt(), ERROR, HINT);
      expectReport(() -> ldxdts(date("2024-03-01T00:00"), "DD", null), "", HINT);
      expectReport(() -> lnxnfn(lnxmin(5), "9", "GERMAN"), "", HINT);
      expect(lnxnur(lnxadd(lnxmin(5), lnxmin(-7))), -2.0);
    }
  }

  /** The virtual machine's own table is shorter than a host's: the natives must not look past its end. */
  static void loadedWithoutAgent() {
    System.load(System.getProperty("vornik.library"));
    withoutAgent();
  }

  /** A native that wrote its unchanged argument back would undo what another thread stored in it during the call. */
  static void sharedArguments() throws Exception {
    VarHandle element = MethodHandles.arrayElementVarHandle(byte[].class);
    byte[] number = lnxmin(123456789);
    byte[] date = date("2024-03-01T00:00");
    AtomicBoolean done = new AtomicBoolean();
    List<Thread> callers = Stream.<Runnable>of(() -> lnxabs(number), () -> ldxadm(date, 1), () -> ldxchk(date))
                               .map(call -> new Thread(() -> {
                                 while (!done.get()) call.run();
                               }))
                               .toList();
    callers.forEach(Thread::start);
    int lost = 0;
    for (int i = 0; i < 200_000; i++) {
      byte digit = (byte) (i % 2 + 2);
      element.setVolatile(number, 1, digit);
      element.setVolatile(date, 4, digit);
      for (int read = 0; read < 20; read++) {
        if ((byte) element.getVolatile(number, 1) != digit || (byte) element.getVolatile(date, 4) != digit)
          lost++;
      }
    }
    done.set(true);
    for (Thread caller : callers) caller.join();
    expect(lost, 0);
  }
}
