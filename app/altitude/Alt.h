// Alt: the altitude view's linear scaler from chart values to pixels, x growing to the right and
// y upwards (y min on the bottom edge, y max on the top edge).
#pragma once

#include <cstdint>

class Alt {
  public:
    void SetSize(int32_t width, int32_t height);
    void SetXRange(double min, double max);
    void SetYRange(double min, double max);
    void GetYRange(double* min, double* max) const;

    // trunc((x - x min) / (x max - x min) * width). 0 when the range is empty or the pixel does
    // not fit in 32 bits.
    int32_t XToPixel(double x) const;
    // trunc((1 - (y - y min) / (y max - y min)) * height), with the same 0 for no answer.
    int32_t YToPixel(double y) const;

  private:
    double xMin_ = 0;
    double xMax_ = 0;
    double yMin_ = 0;
    double yMax_ = 0;
    int32_t width_ = 0;
    int32_t height_ = 0;
};
