package com.corvalid.tumblefold;

// Where the shell runs calls into the game: the GL surface's renderer thread. On a phone
// this is GLSurfaceView.queueEvent; every native call the shell makes from another thread
// (touches, keys, lifecycle, payment results) goes through it.
public interface GlThread {
    void queueEvent(Runnable call);
}
