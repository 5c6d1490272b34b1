#pragma once
// Decoded pictures. A texture keeps its pixels in memory as RGBA bytes; each device that
// draws it (an SDL renderer, a GL context shared by its renderers) makes its own copy
// when it first draws it. When the texture goes, each copy is handed back to its
// device's releaseDeviceTexture; when a device goes, it drops its copies from every
// texture first.
#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "engine/math.h"
#include "engine/ref.h"

namespace engine {

class DecodeJob;

// Keeps device copies of textures.
class TextureDevice {
public:
    virtual ~TextureDevice() = default;
    // A texture no longer wants its copy (handle, as given to Texture::setDeviceTexture).
    // A device whose pending frame still draws the copy may keep it until that frame is
    // drawn or dropped.
    virtual void releaseDeviceTexture(void* handle) = 0;
    // The copy holds the whole picture (a device may copy a picture in slices).
    virtual bool isWholeCopy(const void* handle) const { return handle != nullptr; }
};

class Texture : public Ref {
public:
    // An empty texture (size 0, draws nothing) when the file cannot be decoded. A PNG or
    // JPEG file's size is read now and its pixels when they are first asked for; a file
    // damaged past its header then turns the texture empty, with one log line.
    static Texture* createFromFile(const std::string& fullPath, const std::string& name);
    // White text, lines broken at '\n' and centred; tinted when drawn.
    // rightToLeft shapes the text right to left in Arabic script (see engine/bidi_text.h for
    // the order the text must then be in).
    static Texture* createFromText(const std::string& text, const std::string& fontFullPath, int pointSize,
                                   bool rightToLeft = false);
    // rgba: width × height pixels, four bytes each (R, G, B, A), rows top to bottom
    // without padding. Sizes that do not match the bytes give an empty texture.
    static Texture* createFromPixels(int width, int height, std::vector<unsigned char> rgba, const std::string& name);

    ~Texture() override;

    int width() const { return width_; }
    int height() const { return height_; }
    Size size() const { return Size(float(width_), float(height_)); }
    bool isEmpty() const { return width_ == 0; }
    const std::string& name() const { return name_; }  // the asset name it came from
    // width() * 4 bytes a row; nullptr when empty.
    const unsigned char* pixels() const {
        if (!isDecoded()) decode();
        return pixels_.empty() ? nullptr : pixels_.data();
    }
    // Some pixel is not fully opaque, so drawing it must blend. Known from the first
    // decode on, also once the pixels were let go.
    bool hasAlpha() const {
        if (!alpha_known_) decode();
        return has_alpha_;
    }
    // The pixels are in memory (a PNG or JPEG not yet drawn is not).
    bool isDecoded() const { return undecoded_path_.empty(); }
    // Starts decoding the file's pixels on the helper thread; the first use takes them
    // from there. Nothing to do for a texture decoded or already on its way.
    void decodeAhead();
    // Asking for the pixels now would not decode or wait on this thread.
    bool isReady() const;
    // Pictures decoded on the game thread at their first use (none decoded ahead was
    // ready), since the process started: benchmarks name the frames that paid.
    static long decodedOnTheSpot();

    // A picture read from a PNG or JPEG file can let its pixels go and decode them again
    // when next asked for (a GPU holds its copy; a context lost needs them again).
    bool canDecodeAgain() const { return !file_path_.empty() && !isEmpty(); }
    // While a picture finished off the game thread reads the pixels (a software
    // screenshot on the helper), they stay: a drop asked meanwhile waits for the last
    // holder to let go. Game thread.
    void holdPixels() { ++pixel_holds_; }
    void letPixelsGo();
    void dropPixels();
    // Nothing draws this texture now: its device copies go and, when it can decode them
    // again, its pixels; the texture stays the same picture to its holders.
    void releaseMemory();
    // Unique among all textures of the process, never reused: copies kept off the game
    // thread are known by it.
    std::uint64_t serial() const { return serial_; }

    // How a drawing scaled up or down reads the picture. Smooth blends neighbouring
    // pixels; Nearest shows each pixel as a sharp block, for pixel art drawn at whole
    // multiples of its size. A change lets the device copies go, so the next draw makes
    // them anew; set it before a screenshot draws the picture.
    enum class Sampling { Smooth, Nearest };
    Sampling sampling() const { return sampling_; }
    void setSampling(Sampling sampling);

    // Device copies, keyed by the device that made them.
    void* deviceTexture(const TextureDevice* device) const;
    void setDeviceTexture(TextureDevice* device, void* handle);
    void dropDeviceTexture(TextureDevice* device);
    bool hasDeviceCopies() const { return !devices_.empty(); }
    // Some device holds the whole picture.
    bool hasWholeDeviceCopy() const;

private:
    enum class Format { Png, Jpeg };
    void decode() const;  // the first use of the pixels of a file read lazily
    void releaseDeviceCopies();

    // Filled in by decode(): the texture stays the same picture to every caller.
    mutable std::vector<unsigned char> pixels_;
    mutable int width_ = 0, height_ = 0;
    mutable bool has_alpha_ = true;
    mutable bool alpha_known_ = false;
    mutable std::string undecoded_path_;
    std::string file_path_;  // a PNG or JPEG file it can be decoded from again
    int pixel_holds_ = 0;
    bool drop_when_let_go_ = false;
    Format undecoded_format_ = Format::Png;
    mutable std::shared_ptr<DecodeJob> ahead_;  // decoding on the helper thread
    std::string name_;
    Sampling sampling_ = Sampling::Smooth;
    std::uint64_t serial_ = nextSerial();
    static std::uint64_t nextSerial();
    // Few devices draw a texture (the screen, the screenshot's), so a short list.
    std::vector<std::pair<TextureDevice*, void*>> devices_;
};

// Pictures by asset name, decoded once.
class TextureCache {
public:
    static TextureCache& instance();
    // Never nullptr: a missing picture gives an empty texture, one log line and a count.
    Texture* addImage(const std::string& name);
    // The pictures a coming screen may show: made now (only their headers are read) and
    // decoded on the helper thread, so that their first use takes the pixels from there.
    // They stay (releaseUnused keeps them) until the next call names others.
    void decodeAhead(const std::vector<std::string>& names);
    // As decodeAhead, keeping what was asked before: an overlay that may lead elsewhere
    // (a pause that may quit to the title) adds that screen's pictures to its own.
    void alsoDecodeAhead(const std::vector<std::string>& names);
    // Off, the pictures asked ahead are made and kept but decoded only at their first use
    // (nothing will draw them: a bot playing headless).
    void setDecodingAhead(bool on) { decoding_ahead_ = on; }
    // Pictures asked ahead that no device holds whole yet: a device may copy them before
    // they are drawn (see GlesDevice's uploads in slices).
    std::vector<Texture*> waitingAhead();
    void removeAll();
    // Lets go of every cached picture that nothing else holds and that no coming screen
    // asked for ahead: when a scene has gone. Sheets whose frames nothing uses keep their
    // textures, without pixels or device copies.
    void releaseUnused();
    // Forgets what was asked ahead, so that releaseUnused can take it too (memory pressure).
    void forgetAhead() { ahead_.clear(); }
    // Some picture asked ahead before is no longer wanted since the last call: nothing
    // may show it now, so it can go at the end of this frame, scene change or not (its
    // place in a GPU's picture page is wanted by what comes).
    bool takeDroppedAhead() { return std::exchange(dropped_ahead_, false); }
    // Devices going away drop their copies (of every texture, cached or not).
    void dropDeviceTextures(TextureDevice* device);
    // Bytes of pixels the cached pictures hold, those decoded ahead and not yet taken
    // included: what benchmarks and tests see of the cache's memory.
    size_t decodedBytes() const;

private:
    std::map<std::string, RefPtr<Texture>> textures_;
    std::vector<RefPtr<Texture>> ahead_;  // asked ahead by the latest screen
    bool dropped_ahead_ = false;
    bool decoding_ahead_ = true;
};

}  // namespace engine
