package com.corvalid.tumblefold;

// Stands in for the app's renderer: the shell's entries into the game library.
public class TumblefoldRenderer {
    public static void load(String libraryPath) {
        System.load(libraryPath);
    }

    public static native void nativeInit(int width, int height);
    public static native void nativeRender();
    public static native void nativeTouchesBegin(int id, float x, float y);
    public static native void nativeTouchesMove(int id, float x, float y);
    public static native void nativeTouchesEnd(int id, float x, float y);
    public static native void nativeKeyDown(int keyCode);
    public static native void nativeOnPause();
    public static native void nativeOnResume();
}
