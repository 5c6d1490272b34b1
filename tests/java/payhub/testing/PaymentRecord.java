package testing;

import android.pay.PayHub;

import java.util.ArrayList;
import java.util.List;

// Plays the app's payment service: records what the game asks for; with answer set, a
// payment is answered as paid from a thread of the service's own, as a store's billing
// library answers.
public class PaymentRecord implements PayHub.Service {
    private static final List<String> calls = new ArrayList<>();
    private static volatile boolean answer = false;
    private static Thread answering;

    public static void install(boolean answerPayments) {
        answer = answerPayments;
        PayHub.setService(new PaymentRecord(), null);
    }

    public static void installOn(com.corvalid.tumblefold.GlThread gl) {
        answer = true;
        PayHub.setService(new PaymentRecord(), gl);
    }

    @Override
    public void startPayment(int payId) {
        record("payjni(" + payId + ")");
        if (!answer) return;
        answering = new Thread(() -> PayHub.paid(true, 0));
        answering.start();
    }

    @Override
    public void confirmExit() {
        record("exitGame");
    }

    // Waits for the service's answer to have been handed over.
    public static void awaitAnswer() throws InterruptedException {
        if (answering != null) answering.join();
        answering = null;
    }

    private static void record(String call) {
        synchronized (calls) {
            calls.add(call);
        }
    }

    public static String takeCalls() {
        synchronized (calls) {
            String joined = String.join(",", calls);
            calls.clear();
            return joined;
        }
    }
}
