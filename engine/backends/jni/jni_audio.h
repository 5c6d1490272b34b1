#pragma once
// The phone's sound: the game's tracks and effects go to the shell's players (a
// SoundPool for effects, a MediaPlayer for the track, both reading the APK), through the
// static methods of com.corvalid.tumblefold.TumblefoldAudio:
//
//   preloadMusic(String), playMusic(String, boolean loop), pauseMusic(), resumeMusic(),
//   stopMusic(), boolean isMusicPlaying(), preloadEffect(String), playEffect(String),
//   shutdown()
//
// Names are asset names ("music/bg.mp3"). A shell without the class stays silent, and
// the game does not notice. Calls come on the GL thread.
#include <jni.h>

#include <memory>

#include "engine/audio_engine.h"

namespace engine {

// The VM the back end calls; set from JNI_OnLoad.
void setAudioJavaVm(JavaVM* vm);

// nullptr until the VM is known.
std::unique_ptr<AudioBackend> createJavaAudioBackend();

}  // namespace engine
