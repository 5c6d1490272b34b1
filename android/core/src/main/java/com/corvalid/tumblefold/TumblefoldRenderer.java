package com.corvalid.tumblefold;

// The game library's entry points, and the renderer's side of the shell: what the GL
// surface's renderer calls on the GL thread, in this order:
//
//   onSurfaceCreated  -> nativeConfigure(assets, filesDir)   (before the first nativeInit)
//   onSurfaceChanged  -> nativeInit(width, height)           (again for a new context or size)
//   onDrawFrame       -> nativeRender()                      (once per displayed frame)
//
// Plain Java: the Android renderer around it only forwards GLSurfaceView's calls.
public final class TumblefoldRenderer {
    // The word from the game that it has ended (the Back key on the title or a level
    // screen, a damaged save): the shell finishes its activity.
    public interface Listener {
        void gameEnded();
    }

    private static volatile Listener listener;

    public static void loadLibrary() {
        System.loadLibrary("tumblefold");
    }

    public static void setListener(Listener shell) {
        listener = shell;
    }

    // Called by the game on the GL thread.
    public static void gameEnded() {
        Listener shell = listener;
        if (shell != null) shell.gameEnded();
    }

    private final String assets;
    private final String filesDir;

    // assets: the APK's path (its "assets/" folder is read), another zip or a folder;
    // filesDir: the app's files folder, where the saves and share.jpg live.
    public TumblefoldRenderer(String assets, String filesDir) {
        this.assets = assets;
        this.filesDir = filesDir;
    }

    public void onSurfaceCreated() {
        nativeConfigure(assets, filesDir);
    }

    public void onSurfaceChanged(int width, int height) {
        nativeInit(width, height);
    }

    public void onDrawFrame() {
        nativeRender();
    }

    public static native void nativeConfigure(String assets, String filesDir);
    public static native void nativeInit(int width, int height);
    public static native void nativeRender();
    public static native void nativeTouchesBegin(int id, float x, float y);
    public static native void nativeTouchesMove(int id, float x, float y);
    public static native void nativeTouchesEnd(int id, float x, float y);
    public static native void nativeTouchesCancel(int id, float x, float y);
    public static native void nativeKeyDown(int keyCode);
    public static native void nativeOnPause();
    public static native void nativeOnResume();
    // Activity.onTrimMemory: caches the game can rebuild go.
    public static native void nativeTrimMemory(int level);
}
