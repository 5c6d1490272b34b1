package testing;

import com.corvalid.tumblefold.TumblefoldAudio;
import com.corvalid.tumblefold.TumblefoldRenderer;

import java.util.ArrayList;
import java.util.List;

// What the game told the shell (it ended) and what it asked of the players, in order.
public class ShellRecord implements TumblefoldRenderer.Listener, TumblefoldAudio.Players {
    private static final List<String> calls = new ArrayList<>();
    private static final List<String> sounds = new ArrayList<>();

    // The library from its path, with the shell's listener and players recording.
    public static void load(String libraryPath) {
        System.load(libraryPath);
        install();
    }

    public static void install() {
        ShellRecord record = new ShellRecord();
        TumblefoldRenderer.setListener(record);
        TumblefoldAudio.setPlayers(record);
    }

    @Override
    public void gameEnded() {
        synchronized (calls) {
            calls.add("gameEnded");
        }
    }

    public static String takeCalls() {
        return take(calls);
    }

    public static String takeSounds() {
        return take(sounds);
    }

    private static String take(List<String> list) {
        synchronized (list) {
            String joined = String.join(",", list);
            list.clear();
            return joined;
        }
    }

    private static void sound(String call) {
        synchronized (sounds) {
            sounds.add(call);
        }
    }

    @Override public void loadEffect(String name) { sound("load(" + name + ")"); }
    @Override public void playEffect(String name) { sound("effect(" + name + ")"); }
    @Override public void startTrack(String name, boolean loop) { sound("start(" + name + "," + loop + ")"); }
    @Override public void pauseTrack() { sound("pause"); }
    @Override public void resumeTrack() { sound("resume"); }
    @Override public void stopTrack() { sound("stop"); }
    @Override public void release() { sound("release"); }
}
