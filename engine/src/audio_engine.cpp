#include "engine/audio_engine.h"

#include "engine/file_utils.h"

namespace engine {

namespace {
// Hosts that never read the record (the window, the app) must not grow it for ever:
// only the newest entries are kept.
constexpr size_t kRecordLimit = 1024;

void record(std::vector<std::string>& list, std::string entry) {
    if (list.size() >= kRecordLimit) list.erase(list.begin(), list.begin() + kRecordLimit / 2);
    list.push_back(std::move(entry));
}
}  // namespace

namespace {
std::string resolve(const std::string& file) { return FileUtils::instance().fullPathForFilename(file); }
}  // namespace

AudioEngine& AudioEngine::instance() {
    static AudioEngine audio;
    return audio;
}

void AudioEngine::setBackend(std::unique_ptr<AudioBackend> backend) {
    if (backend_) backend_->shutdown();
    backend_ = std::move(backend);
}

void AudioEngine::preloadBackgroundMusic(const std::string& file) {
    record(calls_, "preload(" + file + ")");
    if (backend_) backend_->preloadMusic(resolve(file));
}

void AudioEngine::playBackgroundMusic(const std::string& file, bool loop) {
    record(calls_, "play(" + file + "," + (loop ? "1" : "0") + ")");
    track_ = file;
    loop_ = loop;
    state_ = State::Playing;
    if (backend_) backend_->playMusic(resolve(file), loop);
}

void AudioEngine::stopBackgroundMusic() {
    record(calls_, "stop()");
    state_ = State::Stopped;
    if (backend_) backend_->stopMusic();
}

void AudioEngine::pauseBackgroundMusic() {
    record(calls_, "pause()");
    // Pausing what is not playing must not let a later resume start it.
    if (state_ != State::Playing) return;
    state_ = State::Paused;
    if (backend_) backend_->pauseMusic();
}

void AudioEngine::resumeBackgroundMusic() {
    record(calls_, "resume()");
    if (state_ == State::Paused) {
        state_ = State::Playing;
        if (backend_) backend_->resumeMusic();
    } else if (state_ == State::Stopped && !track_.empty()) {
        // A stopped track cannot continue where it was (the app stops the music when it
        // goes to the background): it starts again, so coming back is not silent.
        state_ = State::Playing;
        if (backend_) backend_->playMusic(resolve(track_), loop_);
    }
}

bool AudioEngine::isBackgroundMusicPlaying() const {
    if (backend_) return backend_->isMusicPlaying();
    return state_ == State::Playing;
}

void AudioEngine::preloadEffect(const std::string& file) {
    record(calls_, "preloadEffect(" + file + ")");
    if (backend_) backend_->preloadEffect(resolve(file));
}

void AudioEngine::playEffect(const std::string& file) {
    record(calls_, "effect(" + file + ")");
    record(effects_, file);
    if (backend_) backend_->playEffect(resolve(file));
}

void AudioEngine::end() {
    record(calls_, "end()");
    if (state_ != State::Idle) state_ = State::Stopped;
    if (backend_) backend_->shutdown();
}

std::vector<std::string> AudioEngine::takeEffects() {
    std::vector<std::string> taken;
    taken.swap(effects_);
    return taken;
}

void AudioEngine::resetRecord() {
    track_.clear();
    loop_ = false;
    state_ = State::Idle;
    effects_.clear();
    calls_.clear();
}

}  // namespace engine
