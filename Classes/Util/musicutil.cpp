/*
 * Plays music and effects through the audio engine, subject to two stored switches. Both count as
 * on until DoInit has loaded them. A request for background music is remembered even while the
 * music is off, and switching it on later uses that memory.
 */
#include "Util/musicutil.h"

#include "engine/audio_engine.h"
#include "Util/readerwriter.h"

namespace util {

namespace {
const char* const kMusicKey = "kMusicKey";
const char* const kEffectKey = "kEffectKey";

engine::AudioEngine& audio() { return engine::AudioEngine::instance(); }
}  // namespace

bool MusicUtil::is_bg_music_on_ = true;
bool MusicUtil::is_effect_music_on_ = true;
std::string MusicUtil::bg_music_name_;
bool MusicUtil::bg_music_loop_ = false;

void MusicUtil::DoInit() {
    is_bg_music_on_ = ReaderWriter::LoadBooleanFromXML(kMusicKey, true);
    is_effect_music_on_ = ReaderWriter::LoadBooleanFromXML(kEffectKey, true);
}

void MusicUtil::PreloadBackgroundMusic(const char* file) { audio().preloadBackgroundMusic(file); }

void MusicUtil::PlayBackgroundMusic(const char* file, bool loop) {
    bg_music_name_ = file;
    bg_music_loop_ = loop;
    if (is_bg_music_on_) audio().playBackgroundMusic(file, loop);
}

// The remembered track stays, so switching the music off and on after a stop can start it again.
void MusicUtil::StopBackgroundMusic() { audio().stopBackgroundMusic(); }

void MusicUtil::ResumeBackgroundMusic() {
    if (is_bg_music_on_) audio().resumeBackgroundMusic();
}

void MusicUtil::PlayEffectMusic(const char* file) {
    if (is_effect_music_on_) audio().playEffect(file);
}

void MusicUtil::set_is_background_music_on(bool on) {
    // An unchanged switch must neither pause the track nor start it afresh.
    if (on == is_bg_music_on_) return;
    is_bg_music_on_ = on;
    if (!on) {
        // Paused rather than stopped, so that the track can go on where it was.
        audio().pauseBackgroundMusic();
        return;
    }
    if (audio().isBackgroundMusicPlaying()) {
        audio().resumeBackgroundMusic();
    } else if (!bg_music_name_.empty()) {
        // No screen has asked for a track yet: there is nothing to start. A track that
        // should loop loops again: played once it would end the music for good.
        audio().playBackgroundMusic(bg_music_name_, bg_music_loop_);
    }
}

// Changes memory only; the choice reaches the store with SaveSettings.
void MusicUtil::set_is_effect_music_on(bool on) { is_effect_music_on_ = on; }

void MusicUtil::SaveSettings() {
    ReaderWriter::SaveBooleanToXML(kMusicKey, is_bg_music_on_);
    ReaderWriter::SaveBooleanToXML(kEffectKey, is_effect_music_on_);
    ReaderWriter::Flush();
}

// The switches are written before the audio engine is shut down.
void MusicUtil::End() {
    SaveSettings();
    audio().end();
}

}  // namespace util
