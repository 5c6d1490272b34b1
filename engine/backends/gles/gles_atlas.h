#pragma once
// Small pictures packed into shared GL textures (pages), so that the pictures a frame
// draws together (pieces, their clicked images, link marks, the HUD's small pictures)
// come from one texture and batch into few draw calls. The pictures stay textures of
// their own to everyone else: only the device knows where their pixels sit.
//
// Each picture is stored with its edge pixels repeated once around it, so smooth
// sampling at its edges reads what a clamped texture of its own would. Places are found
// bottom-left on a skyline; the place of a picture gone is reused for a picture that
// fits in it (labels change their text often, and come back at about the same size),
// and a page whose pictures have all gone starts empty again. Page 0 also holds the
// white texel solid shapes sample.
// Made and destroyed with its context current.
#include <GLES2/gl2.h>

#include <vector>

namespace engine {

class GlesAtlas {
public:
    // Pictures with at most this many pixels, no side longer than a page, go in.
    static constexpr int kMaxArea = 128 * 1024;
    struct Place {
        GLuint page = 0;  // 0: not placed
        int x = 0, y = 0;  // the picture's top left in the page, past its border
        int width = 0, height = 0;
        int pageIndex = -1;
    };

    // pagesAtOnce pages are made now (a page made later stalls the frame that needs it).
    explicit GlesAtlas(int pageSize, int pagesAtOnce = 1);
    ~GlesAtlas();
    // The pages died with their context: they are forgotten, not deleted.
    void abandon() { pages_.clear(); }
    GlesAtlas(const GlesAtlas&) = delete;
    GlesAtlas& operator=(const GlesAtlas&) = delete;

    int pageSize() const { return page_size_; }
    static bool fits(int width, int height, int pageSize) {
        return width > 0 && height > 0 && long(width) * height <= kMaxArea && width + 2 <= pageSize &&
               height + 2 <= pageSize;
    }
    // Copies width × height RGBA pixels into a page; page 0 when GL refused. A place is
    // reused only once settled (see settle), so no batch still waiting to be sent samples
    // what was there: adding never needs a batch sent first, which on a GPU would mean
    // waiting for it mid-frame.
    Place add(int width, int height, const unsigned char* rgba);
    // The picture at place has gone. True when its page is empty now and will be reused:
    // batches still sampling it must be sent before the next add.
    bool remove(const Place& place);

    // Places freed since the last call become reusable: the screen's renderer calls it as
    // a frame begins, so that a place is not filled again in the frame that still draws
    // the picture that was there (which would cost a batch).
    void settle();

    // Lets go of the copy buffer kept between pictures (memory pressure).
    void dropScratch() { std::vector<unsigned char>().swap(framed_); }

    // The white texel: page and texture coordinates at its centre.
    GLuint whitePage() const { return pages_.empty() ? 0 : pages_.front().name; }
    float whiteU() const { return white_u_; }
    float whiteV() const { return white_v_; }

private:
    struct Segment {
        int x, y, width;  // the skyline: from x, width wide, free from y down
    };
    struct Area {
        int x, y, width, height;
    };
    struct Page {
        GLuint name = 0;
        std::vector<Segment> skyline;
        std::vector<Area> freed;  // places of pictures gone, borders included
        int pictures = 0;
    };
    // The smallest freed area of page that holds w × h, taken and its rest kept; false when none.
    static bool reuseFreed(Page& page, int w, int h, int& x, int& y);
    bool newPage();
    void addWhite();
    static void reset(Page& page, int size);
    // Top-left corner of a free w × h area in page; false when none.
    bool findPlace(Page& page, int w, int h, int& x, int& y) const;
    void takePlace(Page& page, int x, int y, int w, int h);

    int page_size_;
    std::vector<Page> pages_;
    std::vector<std::pair<int, Area>> settling_;  // page index, place freed this frame
    // A picture with its border, on its way to a page; kept at its largest, as a block
    // of that size made for each picture would be new pages faulted in each time.
    std::vector<unsigned char> framed_;
    float white_u_ = 0, white_v_ = 0;
};

}  // namespace engine
