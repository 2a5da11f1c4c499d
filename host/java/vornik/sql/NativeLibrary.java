package vornik.sql;

import java.io.File;
import java.net.URISyntaxException;

/**
 * Loads libvornik.so.1. Its natives need the Vornik agent for their language environment: without it, those that work
 * with text or dates print an SQLException that tells how to start java, on every call, and return their error result.
 */
final class NativeLibrary {
  private NativeLibrary() {}

  static final String HINT = "Vornik needs its agent: start java with -agentpath:<VORNIK_HOME>/lib/libvornikhost.so";

  static void load() {
    String path;
    try {
      path = path();
    } catch (UnsatisfiedLinkError noAgent) {
      path = besideThisJar();
    }
    System.load(path);
  }

  /** Where the agent has found the library. The agent itself answers. */
  private static native String path();

  /** The library of the same installation; a class that failed to load would hide the hint from later calls. */
  private static String besideThisJar() {
    try {
      File jar = new File(NativeLibrary.class.getProtectionDomain().getCodeSource().getLocation().toURI());
      File library = new File(jar.getParentFile(), "libvornik.so.1");
      if (library.isFile())
        return library.getPath();
    } catch (URISyntaxException | RuntimeException unknown) {
      // told below
    }
    throw new UnsatisfiedLinkError(HINT);
  }
}
