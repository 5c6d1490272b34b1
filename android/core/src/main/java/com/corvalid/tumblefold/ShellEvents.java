package com.corvalid.tumblefold;

// The activity's and the view's events turned into the game's natives, each queued onto
// the GL thread. Plain Java: the Android classes hand over MotionEvent's numbers.
public final class ShellEvents {
    // MotionEvent's action codes and KeyEvent's Back key.
    public static final int ACTION_DOWN = 0;
    public static final int ACTION_UP = 1;
    public static final int ACTION_MOVE = 2;
    public static final int ACTION_CANCEL = 3;
    public static final int ACTION_POINTER_DOWN = 5;
    public static final int ACTION_POINTER_UP = 6;
    public static final int KEYCODE_BACK = 4;

    private final GlThread gl;

    public ShellEvents(GlThread gl) {
        this.gl = gl;
    }

    // One MotionEvent: the masked action, the index of the pointer it is about, and every
    // pointer's id and position in surface pixels (origin top left). Ids go to the game
    // as the system numbers them. False for actions the game does not take.
    public boolean onTouch(int action, int actionIndex, int[] ids, float[] xs, float[] ys) {
        switch (action) {
            case ACTION_DOWN:
            case ACTION_POINTER_DOWN: {
                final int id = ids[actionIndex];
                final float x = xs[actionIndex], y = ys[actionIndex];
                gl.queueEvent(() -> TumblefoldRenderer.nativeTouchesBegin(id, x, y));
                return true;
            }
            case ACTION_MOVE:
                for (int i = 0; i < ids.length; ++i) {
                    final int id = ids[i];
                    final float x = xs[i], y = ys[i];
                    gl.queueEvent(() -> TumblefoldRenderer.nativeTouchesMove(id, x, y));
                }
                return true;
            case ACTION_UP:
            case ACTION_POINTER_UP: {
                final int id = ids[actionIndex];
                final float x = xs[actionIndex], y = ys[actionIndex];
                gl.queueEvent(() -> TumblefoldRenderer.nativeTouchesEnd(id, x, y));
                return true;
            }
            case ACTION_CANCEL:
                // The system took the gesture: nothing the fingers pressed may fire.
                for (int i = 0; i < ids.length; ++i) {
                    final int id = ids[i];
                    final float x = xs[i], y = ys[i];
                    gl.queueEvent(() -> TumblefoldRenderer.nativeTouchesCancel(id, x, y));
                }
                return true;
            default:
                return false;
        }
    }

    // The Back key goes to the game, which decides (it may end itself).
    public void onBackPressed() {
        gl.queueEvent(() -> TumblefoldRenderer.nativeKeyDown(KEYCODE_BACK));
    }

    // Activity.onPause, before the view's own onPause: GLSurfaceView still runs queued
    // events while paused, so the game stops its frames and its music at once.
    public void onPause() {
        gl.queueEvent(TumblefoldRenderer::nativeOnPause);
    }

    // Activity.onTrimMemory: the system wants memory back.
    public void onTrimMemory(int level) {
        gl.queueEvent(() -> TumblefoldRenderer.nativeTrimMemory(level));
    }

    // Activity.onResume, after the view's own onResume. The time away is not play time:
    // the game counts no frames for it.
    public void onResume() {
        gl.queueEvent(TumblefoldRenderer::nativeOnResume);
    }
}
