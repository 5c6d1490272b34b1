package testing;

import com.corvalid.tumblefold.GlThread;

import java.util.ArrayList;
import java.util.List;

// Plays GLSurfaceView's event queue: calls queued from any thread run on the GL thread
// before its next frame, in order.
public class FrameQueue implements GlThread {
    private final List<Runnable> queued = new ArrayList<>();

    @Override
    public synchronized void queueEvent(Runnable call) {
        queued.add(call);
    }

    public void runQueued() {
        List<Runnable> due;
        synchronized (this) {
            due = new ArrayList<>(queued);
            queued.clear();
        }
        for (Runnable call : due) call.run();
    }
}
