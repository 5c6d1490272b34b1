/*
 * Stores drawing calls instead of carrying them out, so that another renderer can perform them
 * later. beginFrame empties the store; the draw functions go through add, which appends one Draw
 * and copies its points into the shared points_ array; replay walks the draws in recorded order.
 * Replaying changes nothing here, so a frame can be replayed again.
 */
#include "recorded_frame.h"

namespace engine {

void RecordedFrame::beginFrame(const Color4B& clear) {
    clear_ = clear;
    draws_.clear();
    points_.clear();
}

void RecordedFrame::add(Kind kind, const Vec2* points, int count, const Color4B& color) {
    Draw draw;
    draw.kind = kind;
    draw.color = color;
    // An index rather than a pointer, because points_ may move as it grows; after a single quad
    // the next draw starts at 4.
    draw.first = int(points_.size());
    draw.count = count;
    points_.insert(points_.end(), points, points + count);
    draws_.push_back(std::move(draw));
}

void RecordedFrame::drawQuad(Texture* texture, const Vec2 corners[4], const Rect& source, const Color4B& color) {
    if (!texture || texture->isEmpty() || color.a == 0) return;
    add(Kind::Quad, corners, 4, color);
    // add has to come first: back() is the draw it just pushed.
    draws_.back().texture = texture;
    draws_.back().source = source;
}

void RecordedFrame::drawSolidQuad(const Vec2 corners[4], const Color4B& color) {
    if (color.a > 0) add(Kind::SolidQuad, corners, 4, color);
}

void RecordedFrame::drawPolyline(const Vec2* points, int count, bool closed, const Color4B& color) {
    if (!points || count < 2 || color.a == 0) return;
    add(Kind::Polyline, points, count, color);
    draws_.back().closed = closed;
}

void RecordedFrame::drawSolidPolygon(const Vec2* points, int count, const Color4B& color) {
    if (points && count >= 3 && color.a > 0) add(Kind::SolidPolygon, points, count, color);
}

void RecordedFrame::replay(Renderer& target) const {
    // The recorded points are in this frame's design units, so the target takes those over before
    // it draws, and keeps them afterwards.
    target.setDesignSize(designSize());
    target.beginFrame(clear_);
    for (const Draw& draw : draws_) {
        const Vec2* points = points_.data() + draw.first;
        switch (draw.kind) {
            case Kind::Quad: target.drawQuad(draw.texture.get(), points, draw.source, draw.color); break;
            case Kind::SolidQuad: target.drawSolidQuad(points, draw.color); break;
            case Kind::Polyline: target.drawPolyline(points, draw.count, draw.closed, draw.color); break;
            case Kind::SolidPolygon: target.drawSolidPolygon(points, draw.count, draw.color); break;
        }
    }
    target.endFrame();
}

}  // namespace engine
