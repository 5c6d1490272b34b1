#pragma once
// One background track at a time and any number of short effects.
//
// The engine keeps a record of what was asked (track, loop flag, playing state,
// effects) whatever back end plays it: headless runs and tests check the record, the
// window plays the sound as well, through the back end its host hands in.
#include <memory>
#include <string>
#include <vector>

namespace engine {

class AudioBackend {
public:
    virtual ~AudioBackend() = default;
    virtual void preloadMusic(const std::string& fullPath) = 0;
    virtual void playMusic(const std::string& fullPath, bool loop) = 0;
    virtual void pauseMusic() = 0;
    virtual void resumeMusic() = 0;
    virtual void stopMusic() = 0;  // keeps the loaded data
    virtual bool isMusicPlaying() const = 0;
    virtual void preloadEffect(const std::string& fullPath) = 0;
    virtual void playEffect(const std::string& fullPath) = 0;
    virtual void shutdown() = 0;
};

class AudioEngine {
public:
    static AudioEngine& instance();

    // nullptr: record only (headless).
    void setBackend(std::unique_ptr<AudioBackend> backend);

    // File names are asset names ("music/bg.mp3"), resolved through FileUtils.
    void preloadBackgroundMusic(const std::string& file);
    void playBackgroundMusic(const std::string& file, bool loop);
    void stopBackgroundMusic();
    void pauseBackgroundMusic();
    void resumeBackgroundMusic();  // a paused track goes on, a stopped one starts again
    bool isBackgroundMusicPlaying() const;
    void preloadEffect(const std::string& file);
    void playEffect(const std::string& file);
    void end();

    // The record.
    const std::string& backgroundTrack() const { return track_; }
    bool backgroundLoop() const { return loop_; }
    std::vector<std::string> takeEffects();  // effects played since the last take
    const std::vector<std::string>& calls() const { return calls_; }  // every call, "play(music/bg.mp3,1)"
    void resetRecord();

private:
    enum class State { Idle, Playing, Paused, Stopped };
    std::unique_ptr<AudioBackend> backend_;
    std::string track_;
    bool loop_ = false;
    State state_ = State::Idle;
    std::vector<std::string> effects_;
    std::vector<std::string> calls_;
};

}  // namespace engine
