/*
 * Hands out rectangles in square textures and uploads pictures into them. add goes through the
 * pages in order, trying a page's freed areas before its skyline, and makes another page only when
 * none has room. remove queues a rectangle in settling_, settle moves it to its page's freed list,
 * and only from there can add take it again. Each page's picture count tells remove when to start
 * it over from a bare skyline. Page indices in places and in settling_ hold because pages are
 * appended, never taken out singly.
 */
#include "gles/gles_atlas.h"

#include <algorithm>
#include <cstring>

#include "engine/log.h"
#include "gles/gles_device.h"

namespace engine {

namespace {
constexpr int kBorder = 1;
constexpr int kWhiteSide = 4;  // sampled at its centre, far from its edges
}  // namespace

GlesAtlas::GlesAtlas(int pageSize, int pagesAtOnce) : page_size_(pageSize) {
    if (newPage()) addWhite();
    for (int made = 1; made < pagesAtOnce; ++made)
        if (!newPage()) break;
}

void GlesAtlas::addWhite() {
    // An empty page places it at its top left, so it stays where it was after a reset.
    const std::vector<unsigned char> white(size_t(kWhiteSide) * kWhiteSide * 4, 255);
    Place place = add(kWhiteSide, kWhiteSide, white.data());
    // On a page of 1024 the square starts at 1, past its border, so u is (1 + 2) / 1024.
    white_u_ = (float(place.x) + kWhiteSide / 2.f) / float(page_size_);
    white_v_ = (float(place.y) + kWhiteSide / 2.f) / float(page_size_);
}

// After abandon the list is empty, so nothing is deleted on a dead context.
GlesAtlas::~GlesAtlas() {
    for (Page& page : pages_) glDeleteTextures(1, &page.name);
}

void GlesAtlas::reset(Page& page, int size) {
    page.skyline.assign(1, Segment{0, 0, size});
    page.freed.clear();
    page.pictures = 0;
}

// Best fit by area, the earlier one on a tie. The skyline is left alone, as it already runs below
// every freed area.
bool GlesAtlas::reuseFreed(Page& page, int w, int h, int& x, int& y) {
    auto best = page.freed.end();
    for (auto it = page.freed.begin(); it != page.freed.end(); ++it)
        if (it->width >= w && it->height >= h &&
            (best == page.freed.end() || long(it->width) * it->height < long(best->width) * best->height))
            best = it;
    if (best == page.freed.end()) return false;
    // Copied first: the erase invalidates best, and the pushes below may move the list.
    Area area = *best;
    page.freed.erase(best);
    x = area.x;
    y = area.y;
    // What is left: the strip to the right of the picture, and the one below the whole.
    if (area.width > w) page.freed.push_back({area.x + w, area.y, area.width - w, h});
    // A 24 x 20 picture in a freed 40 x 30 leaves 16 x 20 on its right and 40 x 10 below, which do
    // not overlap.
    if (area.height > h) page.freed.push_back({area.x, area.y + h, area.width, area.height - h});
    return true;
}

bool GlesAtlas::newPage() {
    clearGlErrors();
    Page page;
    page.name = GlesDevice::newTexture(GL_LINEAR, page_size_, page_size_, nullptr);
    if (glGetError() != GL_NO_ERROR) {
        log("gles: no picture page of %d x %d pixels", page_size_, page_size_);
        glDeleteTextures(1, &page.name);
        return false;
    }
    reset(page, page_size_);
    pages_.push_back(std::move(page));
    return true;
}

bool GlesAtlas::findPlace(Page& page, int w, int h, int& x, int& y) const {
    int best_y = page_size_ + 1, best_x = 0;
    for (size_t i = 0; i < page.skyline.size(); ++i) {
        int left = page.skyline[i].x;
        // Segments run left to right without gaps, so later ones stick out too, and a start that
        // passes always finds its whole width covered.
        if (left + w > page_size_) break;
        // The lowest free line under the whole width, from segment i on.
        int top = 0, covered = 0;
        for (size_t k = i; k < page.skyline.size() && covered < w; ++k) {
            top = std::max(top, page.skyline[k].y);
            covered = page.skyline[k].x + page.skyline[k].width - left;
        }
        // Strictly less, so the leftmost of equally high places wins.
        if (top + h <= page_size_ && top < best_y) best_y = top, best_x = left;
    }
    if (best_y > page_size_) return false;
    x = best_x;
    y = best_y;
    return true;
}

// Rebuilds the skyline with the picture's span lowered to y + h, cutting the segments it overlaps.
// A 6 x 6 area at the corner of an empty 1024 page turns {0, 0, 1024} into {0, 6, 6} and {6, 0,
// 1018}. A gap left above the picture is not recorded, and returns only with a reset.
void GlesAtlas::takePlace(Page& page, int x, int y, int w, int h) {
    std::vector<Segment> line;
    bool added = false;
    for (const Segment& s : page.skyline) {
        int end = s.x + s.width;
        if (end <= x || s.x >= x + w) {
            if (!added && s.x >= x + w) line.push_back({x, y + h, w}), added = true;
            line.push_back(s);
            continue;
        }
        if (s.x < x) line.push_back({s.x, s.y, x - s.x});
        if (!added) line.push_back({x, y + h, w}), added = true;
        if (end > x + w) line.push_back({x + w, s.y, end - (x + w)});
    }
    if (!added) line.push_back({x, y + h, w});
    page.skyline.swap(line);
}

GlesAtlas::Place GlesAtlas::add(int width, int height, const unsigned char* rgba) {
    Place place;
    const int w = width + 2 * kBorder, h = height + 2 * kBorder;
    int x = 0, y = 0;
    size_t index = 0;
    bool reused = false;
    for (; index < pages_.size(); ++index) {
        if ((reused = reuseFreed(pages_[index], w, h, x, y))) break;
        if (findPlace(pages_[index], w, h, x, y)) break;
    }
    if (index == pages_.size()) {
        if (!newPage() || !findPlace(pages_.back(), w, h, x, y)) return place;
    }
    // Taken only now, since newPage may move the pages in memory.
    Page& page = pages_[index];
    // The picture with its edge pixels repeated once around it.
    const size_t bytes = size_t(w) * size_t(h) * 4;
    if (framed_.size() < bytes) framed_.resize(bytes);
    for (int row = 0; row < h; ++row) {
        // Rows 0 and 1 both read the picture's first row, and the last two its last.
        int from = std::clamp(row - kBorder, 0, height - 1);
        const unsigned char* source = rgba + size_t(from) * size_t(width) * 4;
        unsigned char* into = &framed_[size_t(row) * size_t(w) * 4];
        std::memcpy(into + kBorder * 4, source, size_t(width) * 4);
        std::memcpy(into, source, 4);
        std::memcpy(into + size_t(w - 1) * 4, source + size_t(width - 1) * 4, 4);
    }
    clearGlErrors();
    glBindTexture(GL_TEXTURE_2D, page.name);
    glPixelStorei(GL_UNPACK_ALIGNMENT, 4);
    glTexSubImage2D(GL_TEXTURE_2D, 0, x, y, w, h, GL_RGBA, GL_UNSIGNED_BYTE, framed_.data());
    if (glGetError() != GL_NO_ERROR) {
        // reuseFreed has already taken the area out, so it goes back; a skyline place is not
        // marked until the upload succeeds.
        if (reused) page.freed.push_back({x, y, w, h});
        return place;
    }
    if (!reused) takePlace(page, x, y, w, h);
    ++page.pictures;
    place.page = page.name;
    place.x = x + kBorder;
    place.y = y + kBorder;
    place.width = width;
    place.height = height;
    place.pageIndex = int(index);
    return place;
}

void GlesAtlas::settle() {
    for (const auto& [index, area] : settling_) pages_[size_t(index)].freed.push_back(area);
    settling_.clear();
}

bool GlesAtlas::remove(const Place& place) {
    if (place.pageIndex < 0 || size_t(place.pageIndex) >= pages_.size()) return false;
    Page& page = pages_[size_t(place.pageIndex)];
    // Page 0 also holds the white texel, which never goes.
    const bool first = place.pageIndex == 0;
    // The white square counts as a picture, so page 0 is empty at 1 and other pages at 0.
    if (--page.pictures > (first ? 1 : 0)) {
        settling_.push_back({place.pageIndex, Area{place.x - kBorder, place.y - kBorder, place.width + 2 * kBorder,
                                                   place.height + 2 * kBorder}});
        return false;
    }
    // Emptied: its places still settling go with the rest.
    settling_.erase(std::remove_if(settling_.begin(), settling_.end(),
                                   [&](const std::pair<int, Area>& freed) { return freed.first == place.pageIndex; }),
                    settling_.end());
    reset(page, page_size_);
    // The reset zeroed the count, and adding the square brings it back to 1.
    if (first) addWhite();
    return true;
}

}  // namespace engine
