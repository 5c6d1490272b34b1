/*
 * Plain float value types for 2D geometry and byte-per-channel colours, passed by copy and owning
 * nothing. Transforms combine with concat, map points with apply, and inverse gives the transform
 * that maps results back. Equality is exact, so two values that differ only by rounding compare
 * unequal.
 */
#pragma once
// Points, sizes, rectangles, colours and the 2D affine transform.
#include <cmath>

namespace engine {

struct Vec2 {
    float x = 0.f, y = 0.f;
    constexpr Vec2() = default;
    constexpr Vec2(float x_, float y_) : x(x_), y(y_) {}
    Vec2 operator+(const Vec2& o) const { return {x + o.x, y + o.y}; }
    Vec2 operator-(const Vec2& o) const { return {x - o.x, y - o.y}; }
    Vec2 operator*(float s) const { return {x * s, y * s}; }
    bool operator==(const Vec2& o) const { return x == o.x && y == o.y; }
    bool operator!=(const Vec2& o) const { return !(*this == o); }
    float length() const { return std::sqrt(x * x + y * y); }
    float distance(const Vec2& o) const { return (*this - o).length(); }
};

struct Size {
    float width = 0.f, height = 0.f;
    constexpr Size() = default;
    constexpr Size(float w, float h) : width(w), height(h) {}
    bool operator==(const Size& o) const { return width == o.width && height == o.height; }
};

struct Rect {
    Vec2 origin;
    Size size;
    constexpr Rect() = default;
    constexpr Rect(float x, float y, float w, float h) : origin(x, y), size(w, h) {}
    float minX() const { return origin.x; }
    float maxX() const { return origin.x + size.width; }
    float minY() const { return origin.y; }
    float maxY() const { return origin.y + size.height; }
    // Edges included.
    bool containsPoint(const Vec2& p) const {
        // A zero-sized rectangle still contains its origin, while a negative width or height
        // contains nothing. Rectangles that share an edge both contain the points on it.
        return p.x >= minX() && p.x <= maxX() && p.y >= minY() && p.y <= maxY();
    }
};

struct Color3B {
    unsigned char r = 255, g = 255, b = 255;
    constexpr Color3B() = default;
    constexpr Color3B(unsigned char r_, unsigned char g_, unsigned char b_) : r(r_), g(g_), b(b_) {}
};

struct Color4B {
    unsigned char r = 255, g = 255, b = 255, a = 255;
    constexpr Color4B() = default;
    constexpr Color4B(unsigned char r_, unsigned char g_, unsigned char b_, unsigned char a_)
        : r(r_), g(g_), b(b_), a(a_) {}
};

// | a c tx |
// | b d ty |  applied to column vectors (x, y, 1)
struct AffineTransform {
    // The defaults form the identity matrix, which identity() relies on when it returns {}.
    float a = 1.f, b = 0.f, c = 0.f, d = 1.f, tx = 0.f, ty = 0.f;

    static AffineTransform identity() { return {}; }
    Vec2 apply(const Vec2& p) const { return {a * p.x + c * p.y + tx, b * p.x + d * p.y + ty}; }
    // this ∘ other: first other, then this.
    AffineTransform concat(const AffineTransform& other) const {
        AffineTransform r;
        r.a = a * other.a + c * other.b;
        r.b = b * other.a + d * other.b;
        r.c = a * other.c + c * other.d;
        r.d = b * other.c + d * other.d;
        // The other transform's offset passes through this one's linear part before tx is added:
        // scaling by 2 after moving by (3, 0) gives tx = 2 * 3 + 0 = 6, so (1, 0) lands on (8, 0).
        r.tx = a * other.tx + c * other.ty + tx;
        r.ty = b * other.tx + d * other.ty + ty;
        return r;
    }
    AffineTransform inverse() const {
        float det = a * d - b * c;
        // A transform that flattens the plane, such as a zero scale, cannot be undone. The
        // identity returned avoids dividing by zero, but callers cannot tell it from a real
        // inverse.
        if (det == 0.f) return identity();
        AffineTransform r;
        r.a = d / det;
        r.b = -b / det;
        r.c = -c / det;
        r.d = a / det;
        // The offset is undone through the inverted linear part: scale 2 with tx = 6 has det 4 and
        // gives -12 / 4 = -3, so x = 8 returns to 0.5 * 8 - 3 = 1.
        r.tx = (c * ty - d * tx) / det;
        r.ty = (b * tx - a * ty) / det;
        return r;
    }
};

}  // namespace engine
