// Where an editor shows the position of the row the user picks: on the map window whose data it
// edits. The map window hands one over with its data; an empty display, or one whose window has
// gone meanwhile, shows nothing.
#pragma once

#include <cstdint>
#include <functional>

class PositionDisplay {
  public:
    using Show =
        std::function<void(double latitude, double longitude, double altitude, int16_t heading)>;
    using Hide = std::function<void()>;

    PositionDisplay() = default;
    PositionDisplay(Show show, Hide hide) : show_(std::move(show)), hide_(std::move(hide)) {}

    void ShowPosition(double latitude, double longitude, double altitude, int16_t heading) const {
        if (show_) show_(latitude, longitude, altitude, heading);
    }
    void HidePosition() const {
        if (hide_) hide_();
    }

  private:
    Show show_;
    Hide hide_;
};
