package com.corvalid.tumblefold;

import android.content.res.AssetFileDescriptor;
import android.content.res.AssetManager;
import android.media.AudioAttributes;
import android.media.MediaPlayer;
import android.media.SoundPool;

import java.io.IOException;
import java.util.HashMap;
import java.util.Map;

// The phone's players: effects in a SoundPool, the track in a MediaPlayer, both reading
// straight from the APK (sounds are stored there uncompressed, so they can be opened as
// file descriptors). A sound that cannot be opened stays silent.
final class AndroidPlayers implements TumblefoldAudio.Players {
    private final AssetManager assets;
    private final SoundPool effects;
    private final Map<String, Integer> loaded = new HashMap<>();
    private MediaPlayer track;

    AndroidPlayers(AssetManager assets) {
        this.assets = assets;
        AudioAttributes game = new AudioAttributes.Builder().setUsage(AudioAttributes.USAGE_GAME)
                                   .setContentType(AudioAttributes.CONTENT_TYPE_SONIFICATION).build();
        effects = new SoundPool.Builder().setMaxStreams(8).setAudioAttributes(game).build();
    }

    @Override
    public void loadEffect(String name) {
        if (loaded.containsKey(name)) return;
        try (AssetFileDescriptor file = assets.openFd(name)) {
            loaded.put(name, effects.load(file, 1));
        } catch (IOException missing) {
            loaded.put(name, 0);
        }
    }

    @Override
    public void playEffect(String name) {
        loadEffect(name);  // the first play of an effect not preloaded is heard from the next
        Integer sound = loaded.get(name);
        if (sound != null && sound != 0) effects.play(sound, 1f, 1f, 1, 0, 1f);
    }

    @Override
    public void startTrack(String name, boolean loop) {
        stopTrack();
        try (AssetFileDescriptor file = assets.openFd(name)) {
            track = new MediaPlayer();
            track.setDataSource(file.getFileDescriptor(), file.getStartOffset(), file.getLength());
            track.setLooping(loop);
            track.prepare();
            track.start();
        } catch (IOException | IllegalStateException cannot) {
            stopTrack();
        }
    }

    @Override
    public void pauseTrack() {
        if (track != null && track.isPlaying()) track.pause();
    }

    @Override
    public void resumeTrack() {
        if (track != null) track.start();
    }

    @Override
    public void stopTrack() {
        if (track == null) return;
        track.release();
        track = null;
    }

    @Override
    public void release() {
        stopTrack();
        effects.release();
        loaded.clear();
    }
}
