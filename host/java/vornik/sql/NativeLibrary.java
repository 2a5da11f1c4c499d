package vornik.sql;

/** Loads libvornik.so, whose natives work only on a virtual machine that runs the Vornik agent. */
final class NativeLibrary {
  private NativeLibrary() {}

  static void load() {
    String path;
    try {
      path = path();
    } catch (UnsatisfiedLinkError noAgent) {
      throw new UnsatisfiedLinkError(
          "Vornik needs its agent: start java with -agentpath:<VORNIK_HOME>/lib/libvornikhost.so");
    }
    System.load(path);
  }

  /** Where the agent has found the library. The agent itself answers. */
  private static native String path();
}
