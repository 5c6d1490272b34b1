package testing;

import com.corvalid.tumblefold.ShellEvents;
import com.corvalid.tumblefold.TumblefoldRenderer;

// A phone's shell, step by step, with the shell's own classes: its renderer side on this
// thread as the GL thread, its events through a GLSurfaceView-like queue, a payment
// service that answers from a thread of its own, and a GL context that can be lost.
public class ShellLife {
    private static final int WIDTH = 640, HEIGHT = 960;
    private static FrameQueue gl;
    private static ShellEvents events;
    private static TumblefoldRenderer renderer;

    public static void start(String eglHelper, String apk, String filesDir) {
        EglSurface.open(eglHelper, WIDTH, HEIGHT);
        TumblefoldRenderer.loadLibrary();
        ShellRecord.install();
        gl = new FrameQueue();
        events = new ShellEvents(gl);
        PaymentRecord.installOn(gl);
        renderer = new TumblefoldRenderer(apk, filesDir);
        surfaceReady();
    }

    // GLSurfaceView's calls for a new surface.
    private static void surfaceReady() {
        renderer.onSurfaceCreated();
        renderer.onSurfaceChanged(WIDTH, HEIGHT);
    }

    // The GL thread's loop: queued events, then the frame.
    public static void frames(int count) {
        for (int i = 0; i < count; ++i) {
            gl.runQueued();
            renderer.onDrawFrame();
        }
    }

    // A finger at a design point (origin bottom left), as the view reports it in pixels.
    public static void tap(float x, float y) {
        int[] ids = {0};
        float[] xs = {x * WIDTH / 640f};
        float[] ys = {(960f - y) * HEIGHT / 960f};
        events.onTouch(ShellEvents.ACTION_DOWN, 0, ids, xs, ys);
        frames(2);
        events.onTouch(ShellEvents.ACTION_UP, 0, ids, xs, ys);
        frames(2);
    }

    public static void paymentAnswered() throws InterruptedException {
        PaymentRecord.awaitAnswer();
        frames(2);
    }

    // Activity.onPause: the view stops drawing, its queued events still run.
    public static void background() {
        events.onPause();
        gl.runQueued();
    }

    // The context died in the background; on return the view brings a new one.
    public static void newContextAndForeground() {
        EglSurface.replace(WIDTH, HEIGHT);
        events.onResume();
        surfaceReady();
        frames(1);
    }

    public static void back() {
        events.onBackPressed();
        frames(2);
    }
}
