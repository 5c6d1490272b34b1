#include "engine/audio_engine.h"

#include "engine/file_utils.h"

namespace engine {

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
    calls_.push_back("preload(" + file + ")");
    if (backend_) backend_->preloadMusic(resolve(file));
}

void AudioEngine::playBackgroundMusic(const std::string& file, bool loop) {
    calls_.push_back("play(" + file + "," + (loop ? "1" : "0") + ")");
    track_ = file;
    loop_ = loop;
    state_ = State::Playing;
    if (backend_) backend_->playMusic(resolve(file), loop);
}

void AudioEngine::stopBackgroundMusic() {
    calls_.push_back("stop()");
    state_ = State::Stopped;
    if (backend_) backend_->stopMusic();
}

void AudioEngine::pauseBackgroundMusic() {
    calls_.push_back("pause()");
    // Pausing what is not playing must not let a later resume start it.
    if (state_ != State::Playing) return;
    state_ = State::Paused;
    if (backend_) backend_->pauseMusic();
}

void AudioEngine::resumeBackgroundMusic() {
    calls_.push_back("resume()");
    if (state_ != State::Paused) return;
    state_ = State::Playing;
    if (backend_) backend_->resumeMusic();
}

bool AudioEngine::isBackgroundMusicPlaying() const {
    if (backend_) return backend_->isMusicPlaying();
    return state_ == State::Playing;
}

void AudioEngine::preloadEffect(const std::string& file) {
    calls_.push_back("preloadEffect(" + file + ")");
    if (backend_) backend_->preloadEffect(resolve(file));
}

void AudioEngine::playEffect(const std::string& file) {
    calls_.push_back("effect(" + file + ")");
    effects_.push_back(file);
    if (backend_) backend_->playEffect(resolve(file));
}

void AudioEngine::end() {
    calls_.push_back("end()");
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
