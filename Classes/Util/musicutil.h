#pragma once
// Every sound of the game goes through here: the two switches decide what is heard.
#include <string>

namespace util {

class MusicUtil {
public:
    // The click every button and most taps make.
    static constexpr const char* kClickSound = "music/click.wav";

    static bool is_bg_music_on_;
    static bool is_effect_music_on_;
    // The last background track a screen asked for, heard or not, so that switching
    // music on later starts what the current screen wanted.
    static std::string bg_music_name_;
    // Whether that screen asked for it looping: switching music on again starts it so.
    static bool bg_music_loop_;

    static void DoInit();
    static void PreloadBackgroundMusic(const char* file);
    static void PlayBackgroundMusic(const char* file, bool loop);
    static void StopBackgroundMusic();
    static void ResumeBackgroundMusic();
    static void PlayEffectMusic(const char* file);

    static bool is_background_music_on() { return is_bg_music_on_; }
    static bool is_effect_music_on() { return is_effect_music_on_; }
    static void set_is_background_music_on(bool on);
    static void set_is_effect_music_on(bool on);

    // The switches are stored only here (called from End at shutdown).
    static void SaveSettings();
    static void End();
};

}  // namespace util
