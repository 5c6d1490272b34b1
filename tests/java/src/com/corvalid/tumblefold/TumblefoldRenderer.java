package com.corvalid.tumblefold;

import java.util.ArrayList;
import java.util.List;

// Stands in for the app's renderer: the shell's entries into the game library, and
// the word from the game that it has ended.
public class TumblefoldRenderer {
    private static final List<String> calls = new ArrayList<>();

    public static void load(String libraryPath) {
        System.load(libraryPath);
    }

    // The game has ended: an app would close its activity here.
    public static void gameEnded() {
        calls.add("gameEnded");
    }

    public static String takeCalls() {
        String joined = String.join(",", calls);
        calls.clear();
        return joined;
    }

    public static native void nativeConfigure(String assets, String filesDir);
    public static native void nativeInit(int width, int height);
    public static native void nativeRender();
    public static native void nativeTouchesBegin(int id, float x, float y);
    public static native void nativeTouchesMove(int id, float x, float y);
    public static native void nativeTouchesEnd(int id, float x, float y);
    public static native void nativeKeyDown(int keyCode);
    public static native void nativeOnPause();
    public static native void nativeOnResume();
}
