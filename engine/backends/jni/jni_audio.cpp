/*
 * Forwards the engine's audio calls to static methods of one Java class. Each call goes through
 * callStatic, which finds the environment, class and method afresh, so nothing is cached between
 * calls or tied to a thread. Its result is ignored here: a missing method or a Java exception
 * costs the sound and the caller isn't told. setAudioJavaVm has to run before
 * createJavaAudioBackend, which otherwise returns null.
 */
#include "jni/jni_audio.h"

#include <string>

#include "engine/file_utils.h"
#include "jni/java_static_call.h"

namespace engine {

namespace {

constexpr const char* kAudioClass = "com/corvalid/tumblefold/TumblefoldAudio";

JavaVM* audioVm = nullptr;

class JavaAudioBackend : public AudioBackend {
public:
    explicit JavaAudioBackend(JavaVM* vm) : vm_(vm) {}

    void preloadMusic(const std::string& fullPath) override {
        withName("preloadMusic", "(Ljava/lang/String;)V", fullPath);
    }
    void playMusic(const std::string& fullPath, bool loop) override {
        withName("playMusic", "(Ljava/lang/String;Z)V", fullPath, jboolean(loop));
    }
    void pauseMusic() override { plain("pauseMusic"); }
    void resumeMusic() override { plain("resumeMusic"); }
    void stopMusic() override { plain("stopMusic"); }
    // The answer stays false when the class or method can't be found, since the lambda then never
    // runs.
    bool isMusicPlaying() const override {
        bool playing = false;
        javacall::callStatic(vm_, kAudioClass, "isMusicPlaying", "()Z", [&](JNIEnv* env, jclass type, jmethodID id) {
            playing = env->CallStaticBooleanMethod(type, id) == JNI_TRUE;
        });
        return playing;
    }
    void preloadEffect(const std::string& fullPath) override {
        withName("preloadEffect", "(Ljava/lang/String;)V", fullPath);
    }
    void playEffect(const std::string& fullPath) override {
        withName("playEffect", "(Ljava/lang/String;)V", fullPath);
    }
    void shutdown() override { plain("shutdown"); }

private:
    // The shell opens assets from its APK by their names; anything else by its path.
    static std::string assetName(const std::string& fullPath) {
        std::string name = FileUtils::instance().assetName(fullPath);
        return name.empty() ? fullPath : name;
    }

    void plain(const char* method) const {
        javacall::callStatic(vm_, kAudioClass, method, "()V",
                             [](JNIEnv* env, jclass type, jmethodID id) { env->CallStaticVoidMethod(type, id); });
    }

    // A method whose first argument is the sound's name.
    template <class... More>
    void withName(const char* method, const char* signature, const std::string& fullPath, More... more) const {
        // The extra arguments travel through C varargs, so their JNI types must match the
        // signature string; the compiler doesn't check them.
        const std::string name = assetName(fullPath);
        javacall::callStatic(vm_, kAudioClass, method, signature, [&](JNIEnv* env, jclass type, jmethodID id) {
            jstring text = env->NewStringUTF(name.c_str());
            // A failed allocation leaves an exception pending, which callStatic clears after the
            // lambda returns.
            if (!text) return;
            env->CallStaticVoidMethod(type, id, text, more...);
            // A thread attached from native code has no Java frame to return to, so undeleted
            // references would pile up until it detaches.
            env->DeleteLocalRef(text);
        });
    }

    JavaVM* vm_;
};

}  // namespace

void setAudioJavaVm(JavaVM* vm) { audioVm = vm; }

std::unique_ptr<AudioBackend> createJavaAudioBackend() {
    if (!audioVm) return nullptr;
    // The backend copies the pointer; a later setAudioJavaVm affects only backends created after
    // it.
    return std::make_unique<JavaAudioBackend>(audioVm);
}

}  // namespace engine
