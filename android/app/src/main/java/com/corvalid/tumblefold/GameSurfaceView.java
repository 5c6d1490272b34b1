package com.corvalid.tumblefold;

import android.content.Context;
import android.opengl.GLSurfaceView;
import android.view.MotionEvent;

import javax.microedition.khronos.egl.EGLConfig;
import javax.microedition.khronos.opengles.GL10;

// The GL surface: an OpenGL ES 2 context whose renderer thread is the game's thread.
// Its queueEvent is the shell's GlThread.
public class GameSurfaceView extends GLSurfaceView implements GlThread {
    private ShellEvents events;

    public GameSurfaceView(Context context, TumblefoldRenderer game) {
        super(context);
        setEGLContextClientVersion(2);
        // Kept where the device allows it; when it is lost anyway, the next
        // onSurfaceChanged brings a new context and the game builds its device again.
        setPreserveEGLContextOnPause(true);
        setRenderer(new Renderer() {
            @Override
            public void onSurfaceCreated(GL10 unused, EGLConfig config) {
                game.onSurfaceCreated();
            }

            @Override
            public void onSurfaceChanged(GL10 unused, int width, int height) {
                game.onSurfaceChanged(width, height);
            }

            @Override
            public void onDrawFrame(GL10 unused) {
                game.onDrawFrame();
            }
        });
    }

    void setEvents(ShellEvents shellEvents) {
        events = shellEvents;
    }

    @Override
    public boolean onTouchEvent(MotionEvent event) {
        int count = event.getPointerCount();
        int[] ids = new int[count];
        float[] xs = new float[count];
        float[] ys = new float[count];
        for (int i = 0; i < count; ++i) {
            ids[i] = event.getPointerId(i);
            xs[i] = event.getX(i);
            ys[i] = event.getY(i);
        }
        return events.onTouch(event.getActionMasked(), event.getActionIndex(), ids, xs, ys);
    }
}
