package com.corvalid.tumblefold;

import android.app.Activity;
import android.content.Intent;
import android.net.Uri;
import android.os.Bundle;
import android.pay.PayHub;

import androidx.core.content.FileProvider;

import java.io.File;

// The activity: one full-screen GL surface that runs the game. Android's part of the
// shell and nothing more; what the game needs from it is in ShellEvents, TumblefoldRenderer,
// TumblefoldAudio and PayHub, which are plain Java.
public class Tumblefold extends Activity {
    private static Tumblefold current;

    private GameSurfaceView view;
    private ShellEvents events;

    @Override
    protected void onCreate(Bundle saved) {
        super.onCreate(saved);
        current = this;
        TumblefoldRenderer.loadLibrary();
        TumblefoldRenderer renderer =
            new TumblefoldRenderer(getApplicationInfo().sourceDir, getFilesDir().getAbsolutePath());
        view = new GameSurfaceView(this, renderer);
        events = new ShellEvents(view);
        view.setEvents(events);
        TumblefoldAudio.setPlayers(new AndroidPlayers(getAssets()));
        PayHub.setService(new StorePayments(this), view);
        // After the game ended the activity goes; a later start in the same process gets a
        // fresh game from the next nativeInit.
        TumblefoldRenderer.setListener(() -> runOnUiThread(this::finish));
        setContentView(view);
    }

    @Override
    protected void onPause() {
        events.onPause();
        view.onPause();
        super.onPause();
    }

    @Override
    protected void onResume() {
        super.onResume();
        view.onResume();
        events.onResume();
    }

    @Override
    public void onTrimMemory(int level) {
        super.onTrimMemory(level);
        events.onTrimMemory(level);
    }

    @Override
    public void onBackPressed() {
        events.onBackPressed();
    }

    // Called by the game on the GL thread: a fresh picture first, shared once written.
    public static void openShareBoard() {
        getScreenPic();
    }

    // Called by the game on the GL thread once share.jpg is on disk.
    public static void screenPicSaved(String path) {
        Tumblefold activity = current;
        if (activity == null) return;
        activity.runOnUiThread(() -> {
            Uri picture = FileProvider.getUriForFile(activity, activity.getPackageName() + ".share", new File(path));
            Intent send = new Intent(Intent.ACTION_SEND).setType("image/png").putExtra(Intent.EXTRA_STREAM, picture)
                              .addFlags(Intent.FLAG_GRANT_READ_URI_PERMISSION);
            activity.startActivity(Intent.createChooser(send, null));
        });
    }

    public static native void getScreenPic();
    public static native void addCoins();
}
