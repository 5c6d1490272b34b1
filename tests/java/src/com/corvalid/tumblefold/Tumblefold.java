package com.corvalid.tumblefold;

import java.util.ArrayList;
import java.util.List;

// Stands in for the app's activity: records the share requests, offers the natives.
public class Tumblefold {
    private static final List<String> calls = new ArrayList<>();

    public static void openShareBoard() {
        calls.add("openShareBoard");
    }

    // The share picture asked for with getScreenPic is on disk.
    public static void screenPicSaved(String path) {
        calls.add("screenPicSaved(" + path + ")");
    }

    public static String takeCalls() {
        String joined = String.join(",", calls);
        calls.clear();
        return joined;
    }

    public static native void getScreenPic();
    public static native void addCoins();
}
