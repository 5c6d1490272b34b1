package testing;

// Plays the part of the app's GL surface: a native helper of the test makes an OpenGL
// ES context with a pbuffer current on the calling thread, as a phone's GL thread has
// its surface current when the shell calls the game.
public class EglSurface {
    public static void open(String helperPath, int width, int height) {
        System.load(helperPath);
        String error = create(width, height);
        if (error != null) throw new IllegalStateException("no GL surface: " + error);
    }

    // The context destroyed with all its objects, and a new one made, as a phone does
    // after the app was in the background.
    public static void replace(int width, int height) {
        destroy();
        String error = create(width, height);
        if (error != null) throw new IllegalStateException("no GL surface: " + error);
    }

    // null when the context is current, else the reason.
    private static native String create(int width, int height);
    private static native void destroy();
    public static native boolean resize(int width, int height);
}
