/*
 * Serves waypoint and route downloads from a stored list and files uploads into it. Uploaded
 * records gather in `incoming_` and reach `items_` only when the upload ends, so a transfer that
 * never finishes changes nothing. Packets that cannot be used are counted in `bad_` and still
 * claimed by a true return. Each end of an upload raises `uploads_` and notifies `filed_` after
 * the list has been updated.
 */
#include "tests/support/SimWaypoints.h"

#include <algorithm>

namespace sim {
namespace {

// The data length is in byte 2 and the data starts at byte 3, so a length of 4 needs a frame of at
// least 7 bytes. A shorter frame gives an empty span, which the waypoint decoder rejects.
std::span<const uint8_t> DataOf(const Frame& frame) {
    size_t n = frame.size() > 2 ? frame[2] : 0;
    if (frame.size() < n + 3) return {};
    return {frame.data() + 3, n};
}

// Receivers file uploaded waypoints by ident: a known ident is overwritten, a new one added.
void Merge(std::vector<SimWaypoint>& into, const std::vector<SimWaypoint>& from) {
    // The search covers entries added by this same loop, so if an upload repeats an ident the
    // later record wins.
    for (const SimWaypoint& w : from) {
        auto same = std::find_if(into.begin(), into.end(),
                                 [&](const SimWaypoint& o) { return o.ident == w.ident; });
        if (same != into.end())
            *same = w;
        else
            into.push_back(w);
    }
}

}  // namespace

bool WaypointFeature::OnCommand(GarminSimulator& sim, uint16_t command) {
    if (command != Cmnd_Transfer_Wpt) return false;
    // Working on a local list keeps the announced count and the records sent in step, even if the
    // stored waypoints change during the transfer.
    std::vector<SimWaypoint> list = Get();
    if (!sim.SendAcked(MakeWordFrame(Pid_Records, static_cast<uint16_t>(list.size())))) return true;
    for (const SimWaypoint& w : list)
        if (!sim.SendAcked(MakeFrame(Pid_Wpt_Data, EncodeWaypoint(types_.waypoint, w))))
            return true;
    sim.SendAcked(MakeWordFrame(Pid_Xfer_Cmplt, Cmnd_Transfer_Wpt));
    return true;
}

bool WaypointFeature::OnPacket(GarminSimulator&, const Frame& frame) {
    if (frame.size() < 3 || frame[1] != Pid_Wpt_Data) return false;
    std::lock_guard lock(mutex_);
    SimWaypoint w;
    // Counted as bad both when no upload is open and when the record is too short for the waypoint
    // type.
    if (uploading_ && DecodeWaypoint(types_.waypoint, DataOf(frame), w))
        incoming_.push_back(w);
    else
        ++bad_;
    return true;
}

void WaypointFeature::OnUploadStart(GarminSimulator&, uint16_t) {
    std::lock_guard lock(mutex_);
    // Clears what an unfinished upload left behind, so it cannot be filed with the new one.
    incoming_.clear();
    uploading_ = true;
}

void WaypointFeature::OnUploadEnd(GarminSimulator&, uint16_t) {
    std::lock_guard lock(mutex_);
    // Without a start nothing is filed, yet the end is still counted and announced.
    if (uploading_) Merge(items_, incoming_);
    incoming_.clear();
    uploading_ = false;
    ++uploads_;
    filed_.notify_all();
}

bool RouteFeature::OnCommand(GarminSimulator& sim, uint16_t command) {
    if (command != Cmnd_Transfer_Rte) return false;
    std::vector<SimRoute> list = Get();
    size_t count = 0;
    for (const SimRoute& r : list) {
        size_t w = r.points.size();
        // One header, `w` points and a link between neighbours: three points make 6 records with
        // links and 4 without. The test for w > 0 keeps w - 1 from wrapping round in an empty
        // route.
        count += 1 + w + (types_.routeLinks && w > 0 ? w - 1 : 0);
    }
    if (!sim.SendAcked(MakeWordFrame(Pid_Records, static_cast<uint16_t>(count)))) return true;
    for (const SimRoute& r : list) {
        if (!sim.SendAcked(MakeFrame(Pid_Rte_Hdr, EncodeRouteHeader(types_.routeHeader, r))))
            return true;
        for (size_t j = 0; j < r.points.size(); ++j) {
            // The link precedes every point but the first, which gives the w - 1 links counted
            // above.
            if (j > 0 && types_.routeLinks &&
                !sim.SendAcked(MakeFrame(Pid_Rte_Link_Data, EncodeRouteLink())))
                return true;
            if (!sim.SendAcked(
                    MakeFrame(Pid_Rte_Wpt_Data, EncodeWaypoint(types_.waypoint, r.points[j]))))
                return true;
        }
    }
    sim.SendAcked(MakeWordFrame(Pid_Xfer_Cmplt, Cmnd_Transfer_Rte));
    return true;
}

bool RouteFeature::OnPacket(GarminSimulator&, const Frame& frame) {
    if (frame.size() < 3) return false;
    const uint8_t id = frame[1];
    if (id != Pid_Rte_Hdr && id != Pid_Rte_Wpt_Data && id != Pid_Rte_Link_Data) return false;
    std::lock_guard lock(mutex_);
    // Set for any route packet, including one that is then counted as bad.
    touched_ = true;
    if (!uploading_) {
        ++bad_;
        return true;
    }
    if (id == Pid_Rte_Hdr) {
        SimRoute r;
        if (DecodeRouteHeader(types_.routeHeader, DataOf(frame), r))
            incoming_.push_back(r);
        else
            ++bad_;
    } else if (id == Pid_Rte_Wpt_Data) {
        SimWaypoint w;
        // A point joins the route added last, so one that comes before any usable header has
        // nowhere to go and is bad.
        if (!incoming_.empty() && DecodeWaypoint(types_.waypoint, DataOf(frame), w))
            incoming_.back().points.push_back(w);
        else
            ++bad_;
    } else if (!types_.routeLinks) {
        ++bad_;  // an older receiver knows no link records
    }
    // Where links are known they are accepted without a look at their data, as the stored route
    // has no place for them.
    return true;
}

void RouteFeature::OnUploadStart(GarminSimulator&, uint16_t) {
    std::lock_guard lock(mutex_);
    incoming_.clear();
    uploading_ = true;
    touched_ = false;
}

// An uploaded route replaces the receiver's route of the same name; unnamed ones are added.
void RouteFeature::OnUploadEnd(GarminSimulator&, uint16_t) {
    std::lock_guard lock(mutex_);
    if (uploading_ && touched_) {
        for (SimRoute& r : incoming_) {
            // Earlier routes of this upload are already in `items_`, so a repeated name replaces
            // the earlier one. The name is compared before `r` is moved from.
            auto same = std::find_if(items_.begin(), items_.end(), [&](const SimRoute& o) {
                return !r.name.empty() && o.name == r.name;
            });
            if (same != items_.end())
                *same = std::move(r);
            else
                items_.push_back(std::move(r));
        }
    }
    incoming_.clear();
    uploading_ = false;
    ++uploads_;
    filed_.notify_all();
}

}  // namespace sim
