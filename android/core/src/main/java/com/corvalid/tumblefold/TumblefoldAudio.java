package com.corvalid.tumblefold;

// The game's sound, as the library asks for it (on the GL thread): one background track
// at a time and short effects, by asset name ("music/bg.mp3"). The bookkeeping is here;
// the players (SoundPool and MediaPlayer on a phone) are behind Players. Without players
// (before the activity set them, or after shutdown) everything is silent.
public final class TumblefoldAudio {
    public interface Players {
        void loadEffect(String name);
        void playEffect(String name);
        // Starts name from its beginning, replacing any track.
        void startTrack(String name, boolean loop);
        void pauseTrack();
        void resumeTrack();
        void stopTrack();
        void release();
    }

    private enum Track { NONE, PLAYING, PAUSED, STOPPED }

    private static Players players;
    private static String track = "";
    private static Track state = Track.NONE;

    private TumblefoldAudio() {}

    public static synchronized void setPlayers(Players chosen) {
        players = chosen;
        state = Track.NONE;
        track = "";
    }

    // Called by the library.
    public static synchronized void preloadMusic(String name) {
        // MediaPlayer prepares a track when it starts; nothing to hold meanwhile.
    }

    public static synchronized void playMusic(String name, boolean loop) {
        if (players == null) return;
        players.startTrack(name, loop);
        track = name;
        state = Track.PLAYING;
    }

    public static synchronized void pauseMusic() {
        if (players == null || state != Track.PLAYING) return;
        players.pauseTrack();
        state = Track.PAUSED;
    }

    public static synchronized void resumeMusic() {
        if (players == null || state != Track.PAUSED) return;
        players.resumeTrack();
        state = Track.PLAYING;
    }

    public static synchronized void stopMusic() {
        if (players == null || state == Track.NONE) return;
        players.stopTrack();
        state = Track.STOPPED;
    }

    public static synchronized boolean isMusicPlaying() {
        return players != null && state == Track.PLAYING;
    }

    public static synchronized void preloadEffect(String name) {
        if (players != null) players.loadEffect(name);
    }

    public static synchronized void playEffect(String name) {
        if (players != null) players.playEffect(name);
    }

    public static synchronized void shutdown() {
        if (players != null) players.release();
        state = Track.NONE;
        track = "";
    }

    public static synchronized String currentTrack() {
        return track;
    }
}
