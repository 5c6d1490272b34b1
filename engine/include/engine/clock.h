#pragma once
// Wall time and the local date. The game reads time only through this clock, so a
// headless run with a fixed start is reproducible.
namespace engine {

class Clock {
public:
    struct Date {
        int year = 0;       // full year, e.g. 2026
        int dayOfYear = 0;  // 0 to 365
    };

    static Clock& instance();

    double now() const;      // seconds since the Unix epoch
    Date localDate() const;  // of now(), in the local time zone (TZ)

    void useSystemTime();
    void useFixedStart(double epochSeconds);
    bool isFixed() const { return fixed_; }
    // Moves a fixed clock forward; a system clock ignores it.
    void advance(double seconds);

private:
    bool fixed_ = false;
    double fixed_now_ = 0.0;
};

}  // namespace engine
