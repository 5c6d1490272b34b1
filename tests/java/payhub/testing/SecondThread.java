package testing;

import android.pay.PayHub;
import com.corvalid.tumblefold.Tumblefold;
import com.corvalid.tumblefold.TumblefoldRenderer;

// A payment service and a push handler answering on a thread of their own while the GL
// thread keeps drawing frames, as they do in an app.
public class SecondThread {
    public static void fire(int payments, int grants) throws InterruptedException {
        Thread other = new Thread(() -> {
            for (int i = 0; i < Math.max(payments, grants); ++i) {
                if (i < payments) PayHub.payOK(0);
                if (i < grants) Tumblefold.addCoins();
                // A finger the shell did not queue either, on the title screen's empty sky.
                for (int finger = 0; finger < 4; ++finger) {
                    TumblefoldRenderer.nativeTouchesBegin(finger, 30f, 30f);
                    TumblefoldRenderer.nativeTouchesMove(finger, 32f, 34f);
                    TumblefoldRenderer.nativeTouchesEnd(finger, 32f, 34f);
                }
                if (i % 8 == 0) Thread.yield();
            }
        });
        other.start();
        while (other.isAlive()) TumblefoldRenderer.nativeRender();
        other.join();
        TumblefoldRenderer.nativeRender();  // what came after the last frame
    }
}
