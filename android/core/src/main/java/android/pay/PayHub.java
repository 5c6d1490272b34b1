package android.pay;

import com.corvalid.tumblefold.GlThread;

// The game's payment bridge. The game calls payjni with a coin pack's pay id and
// exitGame from the title screen's Exit button; the app's payment service answers later,
// on any thread, through paid(), which hands the result to the game on the GL thread.
public final class PayHub {
    public interface Service {
        // Starts the payment flow for payId; answer with PayHub.paid once it is over.
        void startPayment(int payId);
        // The player asked to leave: confirm, then finish the activity.
        void confirmExit();
    }

    private static volatile Service service;
    private static volatile GlThread gl;

    private PayHub() {}

    public static void setService(Service chosen, GlThread glThread) {
        service = chosen;
        gl = glThread;
    }

    // Called by the game on the GL thread.
    public static void payjni(int payId) {
        Service s = service;
        if (s != null) s.startPayment(payId);
    }

    public static void exitGame() {
        Service s = service;
        if (s != null) s.confirmExit();
    }

    // The payment service's answer, from any thread.
    public static void paid(boolean ok, int resultCode) {
        GlThread thread = gl;
        Runnable deliver = ok ? () -> payOK(resultCode) : () -> payFail(resultCode);
        // Without a GL thread the library queues a call from elsewhere itself.
        if (thread != null) thread.queueEvent(deliver);
        else deliver.run();
    }

    public static native void payOK(int result);
    public static native void payFail(int result);
}
