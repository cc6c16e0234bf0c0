// One angle (a latitude or a longitude) in degrees and the texts it is shown and written as:
// degrees-minutes-seconds and degrees and decimal minutes (editors), the hemisphere-letter and
// slash forms (Pro Atlas), and the parser that reads them all back.
#pragma once

class AngleUnit {
  public:
    // The degree mark of every form: the Shift-JIS degree sign.
    static constexpr const char* DegreeMark = "\x81\x8B";

    explicit AngleUnit(double degrees) : m_angle(degrees) {}
    // Holds Parse(text, milli).
    AngleUnit(const char* text, int milli) : m_angle(Parse(text, milli)) {}

    double GetValue() const { return m_angle; }

    // Each formatter writes at most len bytes including the NUL into buf; a text that does not
    // fit, and an angle that is not a finite number, leave the empty text. Values are rounded
    // (the slash form truncated) as a whole, so no form ever shows 60 minutes or 60 seconds.

    // "35^41'22.20"" with '^' the degree mark; '-' in front of a negative angle.
    void ToDmsString(char* buf, int len) const;
    // "35^41.370'".
    void ToDmString(char* buf, int len) const;
    // "N35:41:22.20": N or S when isLatitude is 1, else E or W (an angle of 0 gives S or W).
    void ToHemisphereString(char* buf, int len, int isLatitude) const;
    // "35/41/22200": seconds in thousandths, truncated; no sign.
    void ToMilliDmsString(char* buf, int len) const;

    // Degrees, then optional minutes and seconds, each after one separator character (a
    // double-byte character such as the degree mark counts as one). A leading '-', 'S' or 'W'
    // makes the angle negative. With milli 1 the third number is thousandths of a second.
    // A text without a number, or any failure, gives 0.
    static double Parse(const char* text, int milli);

  private:
    double m_angle;
};
