package android.pay;

import java.util.ArrayList;
import java.util.List;

// Stands in for the app's payment class: records what the game asks for.
public class PayHub {
    private static final List<String> calls = new ArrayList<>();

    public static void payjni(int payId) {
        calls.add("payjni(" + payId + ")");
    }

    public static void exitGame() {
        calls.add("exitGame");
    }

    public static String takeCalls() {
        String joined = String.join(",", calls);
        calls.clear();
        return joined;
    }

    public static native void payOK(int result);
    public static native void payFail(int result);
}
