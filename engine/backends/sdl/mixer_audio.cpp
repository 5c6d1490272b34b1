// The window's audio: SDL_mixer, opened on first use and closed by shutdown().
#include <SDL.h>
#include <SDL_mixer.h>

#include <map>
#include <memory>
#include <string>
#include <vector>

#include "engine/audio_engine.h"
#include "engine/file_utils.h"
#include "engine/log.h"
#include "sdl/sdl_backend.h"

namespace engine {

namespace {

class MixerAudioBackend : public AudioBackend {
public:
    ~MixerAudioBackend() override { shutdown(); }

    // Opens the device; false (with one log line per failure streak) when there is none.
    bool open() {
        if (open_) return true;
        if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
            reportOpenFailure("SDL audio");
            return false;
        }
        if (Mix_OpenAudio(MIX_DEFAULT_FREQUENCY, MIX_DEFAULT_FORMAT, 2, 2048) != 0) {
            reportOpenFailure("Mix_OpenAudio");
            SDL_QuitSubSystem(SDL_INIT_AUDIO);
            return false;
        }
        Mix_Init(MIX_INIT_MP3 | MIX_INIT_OGG);
        Mix_AllocateChannels(16);
        open_ = true;
        open_failure_logged_ = false;
        return true;
    }

    void preloadMusic(const std::string& fullPath) override {
        if (open()) music(fullPath);
    }

    void playMusic(const std::string& fullPath, bool loop) override {
        if (!open()) return;
        Mix_Music* track = music(fullPath);
        if (!track) {
            Mix_HaltMusic();
            return;
        }
        if (Mix_PlayMusic(track, loop ? -1 : 0) != 0) log("audio: cannot play %s: %s", fullPath.c_str(), Mix_GetError());
    }

    void pauseMusic() override {
        if (open_) Mix_PauseMusic();
    }
    void resumeMusic() override {
        if (open_) Mix_ResumeMusic();
    }
    void stopMusic() override {
        if (open_) Mix_HaltMusic();
    }

    // SDL_mixer counts paused music as playing; the game asks whether it is heard.
    bool isMusicPlaying() const override { return open_ && Mix_PlayingMusic() && !Mix_PausedMusic(); }

    void preloadEffect(const std::string& fullPath) override {
        if (open()) effect(fullPath);
    }

    void playEffect(const std::string& fullPath) override {
        if (!open()) return;
        Mix_Chunk* chunk = effect(fullPath);
        // All channels busy: this effect is skipped, the others keep playing.
        if (chunk) Mix_PlayChannel(-1, chunk, 0);
    }

    void shutdown() override {
        if (!open_) return;
        Mix_HaltMusic();
        Mix_HaltChannel(-1);
        for (auto& entry : music_) Mix_FreeMusic(entry.second.track);
        for (auto& entry : effects_) Mix_FreeChunk(entry.second);
        music_.clear();
        effects_.clear();
        Mix_CloseAudio();
        Mix_Quit();
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
        open_ = false;
    }

private:
    void reportOpenFailure(const char* step) {
        if (!open_failure_logged_) log("audio: no device (%s: %s)", step, SDL_GetError());
        open_failure_logged_ = true;
    }

    static void reportMiss(const std::string& fullPath, const char* kind, bool exists) {
        std::string what = exists ? std::string(kind) + ", " + Mix_GetError() : std::string(kind);
        FileUtils::instance().reportMissingAsset(fullPath, what.c_str());
    }

    // The file's bytes as a stream SDL_mixer frees; nullptr when it cannot be read.
    static SDL_RWops* stream(const std::vector<unsigned char>& bytes) {
        return bytes.empty() ? nullptr : SDL_RWFromConstMem(bytes.data(), int(bytes.size()));
    }

    // Failed loads are not cached, so every play of a missing file counts as a miss.
    // A track is streamed while it plays, so its bytes stay with it.
    Mix_Music* music(const std::string& fullPath) {
        auto found = music_.find(fullPath);
        if (found != music_.end()) return found->second.track;
        Track loaded;
        bool exists = FileUtils::instance().readFile(fullPath, loaded.bytes);
        SDL_RWops* source = stream(loaded.bytes);
        loaded.track = source ? Mix_LoadMUS_RW(source, 1) : nullptr;
        if (!loaded.track) {
            reportMiss(fullPath, "music", exists);
            return nullptr;
        }
        return music_.emplace(fullPath, std::move(loaded)).first->second.track;
    }

    // An effect is decoded whole: its bytes are not needed afterwards.
    Mix_Chunk* effect(const std::string& fullPath) {
        auto found = effects_.find(fullPath);
        if (found != effects_.end()) return found->second;
        std::vector<unsigned char> bytes;
        bool exists = FileUtils::instance().readFile(fullPath, bytes);
        SDL_RWops* source = stream(bytes);
        Mix_Chunk* loaded = source ? Mix_LoadWAV_RW(source, 1) : nullptr;
        if (!loaded) {
            reportMiss(fullPath, "sound", exists);
            return nullptr;
        }
        effects_[fullPath] = loaded;
        return loaded;
    }

    bool open_ = false;
    bool open_failure_logged_ = false;
    struct Track {
        std::vector<unsigned char> bytes;
        Mix_Music* track = nullptr;
    };
    std::map<std::string, Track> music_;
    std::map<std::string, Mix_Chunk*> effects_;
};

}  // namespace

std::unique_ptr<AudioBackend> createMixerAudioBackend() {
    auto backend = std::make_unique<MixerAudioBackend>();
    if (!backend->open()) return nullptr;
    return backend;
}

}  // namespace engine
