#!/usr/bin/env python3
# Wrote the golden native data files of this folder once, and what each must load as
# (<name>.expected.txt). Every byte comes from the documented record layouts of versions 2 to 8,
# and every expected line from the documented loading rules, never from running the reader.
# Kept for review and for adding a case; the test reads the files, not this script. Run it from
# anywhere: it writes beside itself.
import calendar
import math
import os
import struct

HERE = os.path.dirname(os.path.abspath(__file__))
GARMIN_EPOCH = 631065600  # 1970-01-01 to 1989-12-31 00:00:00 UTC
ZONE_BEFORE_LOADING = 3600  # the test's object holds this before LoadFile


def sjis(s):
    return s.encode("shift_jis")


def garmin(y, mo, d, h, mi, s):
    return calendar.timegm((y, mo, d, h, mi, s)) - GARMIN_EPOCH


def f32(v):
    assert struct.unpack("<f", struct.pack("<f", v))[0] == v, v  # exact in 32 bits
    return v


def field(b, size):
    assert len(b) <= size, (b, size)
    return b + bytes(size - len(b))


def upto_nul(b):
    return b.split(b"\0", 1)[0]


# ---- Records ----


class Pt:
    def __init__(self, lat, lon, time, segment, alt=0.0, direction=0, distance=0.0):
        self.lat, self.lon, self.time, self.segment = lat, lon, time, segment
        self.alt, self.direction, self.distance = f32(alt), direction, distance


class Wp:
    # ID and comment are the raw bytes of the field (shorter ones are padded with NUL).
    def __init__(self, lat, lon, ID, comment=b"", alt=0.0, rad=0, dst=0.0, smbl=0, dspl=0):
        self.lat, self.lon, self.ID, self.comment = lat, lon, ID, comment
        self.alt, self.rad, self.dst, self.smbl, self.dspl = f32(alt), rad, f32(dst), smbl, dspl


class Trk:
    def __init__(self, name, segmentCount, points):
        self.name, self.segmentCount, self.points = name, segmentCount, points


class Rt:
    def __init__(self, name, waypoints, spare=bytes(4)):
        self.name, self.waypoints, self.spare = name, waypoints, spare


# Bytes other programs leave in fields the reader ignores.
JUNK2 = b"\xa5\x5a"
JUNK4 = b"\xde\xad\xbe\xef"
JUNK8 = b"\x11\x22\x33\x44\x55\x66\x77\x88"

# ---- Writing, field by field from the layouts ----


def point_bytes(p, size):
    b = struct.pack("<ddih", p.lat, p.lon, p.time, p.segment)
    if size == 24:
        return b + JUNK2
    if size == 32:
        return b + JUNK2 + struct.pack("<f", p.alt) + JUNK4
    return b + struct.pack("<hfd", p.direction, p.alt, p.distance) + bytes(8)


def waypoint_bytes(w, size):
    b = struct.pack("<dd", w.lat, w.lon)
    if size == 32:
        b += JUNK8 + field(w.ID, 8)
    elif size == 76:
        b += struct.pack("<fhh", w.dst, w.smbl, w.dspl) + field(w.ID, 8) + field(w.comment, 44)
    elif size == 116:
        b += struct.pack("<ffhh", w.alt, w.dst, w.smbl, w.dspl)
        b += field(w.ID, 24) + field(w.comment, 64)
    else:
        b += struct.pack("<fh", w.alt, w.rad) + bytes(2)
        b += struct.pack("<fhh", w.dst, w.smbl, w.dspl)
        b += field(w.ID, 24) + field(w.comment, 64)
    assert len(b) == size
    return b


def point_size(version):
    return 24 if version <= 4 else 32 if version == 5 else 44


def waypoint_size(version):
    return 32 if version <= 3 else 76 if version == 4 else 116 if version <= 7 else 120


def track_section(version, tracks):
    size = point_size(version)
    if version <= 5:
        (t,) = tracks
        b = struct.pack("<ii", len(t.points), t.segmentCount)
        return b + b"".join(point_bytes(p, size) for p in t.points)
    b = struct.pack("<i", len(tracks))
    for t in tracks:
        b += field(t.name, 24) + struct.pack("<ii", len(t.points), t.segmentCount)
        b += b"".join(point_bytes(p, size) for p in t.points)
    return b


def waypoint_section(version, waypoints):
    size = waypoint_size(version)
    return struct.pack("<i", len(waypoints)) + b"".join(waypoint_bytes(w, size) for w in waypoints)


def route_section(version, routes):
    size = waypoint_size(version)
    b = struct.pack("<i", len(routes))
    for r in routes:
        b += struct.pack("<i", len(r.waypoints)) + field(r.name, 64) + r.spare
    for r in routes:
        b += b"".join(waypoint_bytes(w, size) for w in r.waypoints)
    return b


def native_file(version, zone, sections):
    """sections: (kind, bytes) in file order; a kind left out gets offset 0."""
    offsets = {}
    at = 108
    for kind, b in sections:
        offsets[kind] = at
        at += len(b)
    header = field(b"PLORIX", 16) + struct.pack("<i", version)
    header += struct.pack("<iii", *(offsets.get(k, 0) for k in ("tracks", "waypoints", "routes")))
    header += bytes(72) + struct.pack("<i", zone)
    assert len(header) == 108
    return header + b"".join(b for _, b in sections)


# ---- Loading rules ----

PI = 3.14159265359  # the literal the geometry uses, not math.pi


def great_circle(lat1, lon1, lat2, lon2):
    if abs(lat1 - lat2) < 2.7777777777777776e-7 and abs(lon1 - lon2) < 2.7777777777777776e-7:
        return 0.0
    p1, l1, p2, l2 = (x * PI / 180 for x in (lat1, lon1, lat2, lon2))
    c = math.sin(p1) * math.sin(p2) + math.cos(p1) * math.cos(p2) * math.cos(l2 - l1)
    return math.acos(max(-1.0, min(1.0, c))) * 6378137


def bearing(lat1, lon1, lat2, lon2):
    p1, l1, p2, l2 = (x * PI / 180 for x in (lat1, lon1, lat2, lon2))
    dl = l2 - l1
    if abs(dl) < 1e-9:
        return 0.0 if p2 > p1 else 180.0
    if abs(p2 - p1) < 1e-9:
        return 90.0 if l2 > l1 else 270.0
    t = math.cos(p1) * math.tan(p2) / math.sin(dl) - math.sin(p1) / math.tan(dl)
    b = 90 - math.atan(t) * 180 / PI
    return b + 180 if l2 < l1 else b


def calc_track_distance(points):
    points[0].distance, points[0].direction = 0.0, 0
    for a, b in zip(points, points[1:]):
        b.distance = a.distance + great_circle(a.lat, a.lon, b.lat, b.lon)
        course = bearing(a.lat, a.lon, b.lat, b.lon)
        # Printed to the millimetre and truncated to whole degrees: keep clear of both edges,
        # so that no last-bit difference of the arithmetic can change the text.
        assert abs(course - round(course)) < 1e-9 or abs(course - round(course)) > 1e-6, course
        assert abs((b.distance * 1000) % 1 - 0.5) > 1e-3, b.distance
        b.direction = int(course)


class Loaded:
    def __init__(self):
        self.timeZone = ZONE_BEFORE_LOADING
        self.tracks, self.waypoints, self.routes = [], [], []


def set_text(b, keep):
    # A setter keeps at most `keep` bytes of the text up to its NUL.
    return upto_nul(b)[:keep]


def load(version, zone, tracks, waypoints, routes):
    """What the object holds after loading a file of these records into a fresh object."""
    o = Loaded()
    if version >= 3:
        o.timeZone = zone
    if tracks is not None:
        if version <= 5:
            (t,) = tracks
            alt = (lambda p: p.alt) if version == 5 else (lambda p: 0.0)
            pts = [Pt(p.lat, p.lon, p.time, p.segment, alt(p)) for p in t.points]
            calc_track_distance(pts)
            o.tracks.append(Trk(b"TRACK LOG", t.segmentCount, pts))
        else:
            for t in tracks:
                pts = [Pt(p.lat, p.lon, p.time, p.segment, p.alt, p.direction, p.distance)
                       for p in t.points]
                if version == 6:
                    for a, b in zip(pts, pts[1:]):
                        b.distance += a.distance
                # Read whole: up to 23 bytes of name and its NUL.
                assert len(upto_nul(t.name)) <= 23
                o.tracks.append(Trk(upto_nul(t.name), t.segmentCount, pts))
        for t in o.tracks:
            if t.segmentCount == 0:
                t.segmentCount = 1
                for p in t.points:
                    p.segment = 1

    def taken(w, route):
        comment = b""
        if version >= 5 or (version == 4 and route):
            comment = set_text(w.comment, 62)
        alt = w.alt if version >= 5 else 0.0
        rad = w.rad if version >= 8 and not route else 0
        dst, smbl, dspl = (w.dst, w.smbl, w.dspl) if version >= 4 else (0.0, 0, 0)
        return Wp(w.lat, w.lon, set_text(w.ID, 22), comment, alt, rad, dst, smbl, dspl)

    for w in waypoints or []:
        o.waypoints.append(taken(w, False))
    for r in routes or []:
        o.routes.append(Rt(set_text(r.name, 62), [taken(w, True) for w in r.waypoints]))
    return o


# ---- What the test's dump prints ----


def number(v):
    # The shortest decimal that reads back as the same value, without exponent.
    assert v == 0 or abs(v) >= 1e-4, v
    s = repr(float(v))
    assert "e" not in s, s
    if s.endswith(".0"):
        s = s[:-2]
    return "0" if s == "-0" else s


def quoted(b):
    out = "".join(chr(c) if 0x20 <= c < 0x7F and c not in b'"\\' else "\\x%02x" % c for c in b)
    return '"' + out + '"'


def dump(o):
    lines = ["timeZone %d" % o.timeZone, "tracks %d" % len(o.tracks)]
    for t, trk in enumerate(o.tracks):
        n = len(trk.points)
        lines.append("track %d name %s points %d legs %d"
                     % (t, quoted(trk.name), n, trk.segmentCount))
        legOf = [0] * n
        for s in range(1, trk.segmentCount + 1):
            idx = [i for i, p in enumerate(trk.points) if p.segment == s]
            first, last = (idx[0], idx[-1]) if idx else (-1, -1)
            lines.append("leg %d.%d points %d first %d last %d" % (t, s, len(idx), first, last))
            for i in idx:
                legOf[i] = s
        for i, p in enumerate(trk.points):
            direction = 0 if i == n - 1 else p.direction  # the getter answers 0 for the last point
            lines.append(
                "point %d.%d leg %d lat %s lon %s alt %s time %d direction %d distance %.3f"
                % (t, i, legOf[i], number(p.lat), number(p.lon), number(p.alt),
                   p.time + GARMIN_EPOCH, direction, p.distance - trk.points[0].distance))
    lines.append("waypoints %d" % len(o.waypoints))
    for i, w in enumerate(o.waypoints):
        lines.append(
            "waypoint %d ID %s comment %s lat %s lon %s alt %s rad %d dst %s smbl %d dspl %d"
            % (i, quoted(w.ID), quoted(w.comment), number(w.lat), number(w.lon), number(w.alt),
               w.rad, number(w.dst), w.smbl, w.dspl))
    lines.append("routes %d" % len(o.routes))
    for r, rt in enumerate(o.routes):
        lines.append("route %d name %s waypoints %d" % (r, quoted(rt.name), len(rt.waypoints)))
        for i, w in enumerate(rt.waypoints):
            lines.append(
                "routewaypoint %d.%d ID %s comment %s lat %s lon %s alt %s dst %s smbl %d dspl %d"
                % (r, i, quoted(w.ID), quoted(w.comment), number(w.lat), number(w.lon),
                   number(w.alt), number(w.dst), w.smbl, w.dspl))
    return lines


# ---- The version 8 writer's bytes for a loaded object ----


def saved(o):
    t = track_section(8, [Trk(field(k.name, 24), k.segmentCount, k.points) for k in o.tracks])
    w = waypoint_section(8, o.waypoints)
    r = route_section(8, [Rt(k.name, k.waypoints) for k in o.routes])
    return native_file(8, o.timeZone, [("tracks", t), ("waypoints", w), ("routes", r)])


# ---- The cases ----

T0 = garmin(2003, 5, 17, 9, 30, 0)
T1 = garmin(2008, 11, 2, 23, 59, 30)

CASES = []


def case(name, version, zone, tracks=None, waypoints=None, routes=None, order=None, notes=(),
         saved_as=None):
    CASES.append(dict(name=name, version=version, zone=zone, tracks=tracks, waypoints=waypoints,
                      routes=routes, order=order or ("tracks", "waypoints", "routes"),
                      notes=notes, saved_as=saved_as))


case("v2.zub", 2, -32400,
     tracks=[Trk(b"", 1, [
         Pt(35.0, 139.0, T0, 1),
         Pt(35.01, 139.0, T0 + 60, 1),
         Pt(35.01, 139.01, T0 + 120, 1),
         Pt(35.0, 139.01, T0 + 180, 1)])],
     waypoints=[
         Wp(35.360556, 138.727778, b"SUMMIT01"),
         Wp(35.3, 138.8, b"GOGOME\0X")],
     routes=[Rt(b"TO THE TOP", [
         Wp(35.3, 138.8, b"GOGOME"),
         Wp(35.360556, 138.727778, b"SUMMIT01")], JUNK4)],
     notes=["Version 2: the header's time-zone field holds -32400 but is not read; the object",
            "keeps the 3600 it held. One track \"TRACK LOG\" of 24-byte points whose direction and",
            "distance are computed on loading (north, east, south: 0, 90, and the last point's",
            "direction reads 0). 32-byte waypoints: ID of 8 bytes (the first fills its field, the",
            "second ends at its NUL), nothing else. Times: 1053163800 = 2003-05-17 09:30:00 UTC."])

case("v3.zub", 3, -32400,
     tracks=[Trk(b"", 0, [
         Pt(35.658581, 139.745433, T0, 2),
         Pt(35.681236, 139.767125, T0 + 900, 2),
         Pt(35.710063, 139.8107, T0 + 2400, 3)])],
     waypoints=[
         Wp(35.360556, 138.727778, sjis("富士山")),
         Wp(35.698353, 139.773114, b"AKIBA")],
     routes=[
         Rt(sjis("表参道"), []),
         Rt(b"HOME", [Wp(35.698353, 139.773114, b"AKIBA")])],
     notes=["Version 3: the time zone is read (-32400, nine hours east). Leg count 0: the track",
            "gets one leg and every point leg 1, whatever leg the points held (2, 2, 3).",
            "Diagonal steps: directions from the initial course, truncated.",
            "waypoint 0 ID: 富士山 in Shift-JIS; route 0 name: 表参道 (its second byte is",
            "0x5c), a route without waypoints: route 1's waypoint follows the two headers",
            "directly."])

case("v4.zub", 4, -34200,
     tracks=[Trk(b"", 2, [
         Pt(43.0, 141.0, T1, 1),
         Pt(43.0, 141.02, T1 + 30, 1),
         Pt(43.02, 141.02, T1 + 60, 2),
         Pt(43.02, 141.0, T1 + 90, 2)])],
     waypoints=[
         Wp(43.01, 141.01, b"CAMP", b"NEAR THE RIVER", dst=50.5, smbl=18, dspl=1),
         Wp(42.9, 141.1, sjis("温泉"), sjis("露天風呂"), dst=0.0, smbl=8246, dspl=2)],
     routes=[Rt(b"DAY 2", [
         Wp(43.005, 141.0, b"BRIDGE", b"CROSS HERE", dst=12.25, smbl=6, dspl=0),
         Wp(42.9, 141.1, sjis("温泉"), sjis("露天風呂"), dst=100.0, smbl=8246, dspl=2)])],
     notes=["Version 4: two legs of two points; 24-byte points, so altitude 0. 76-byte waypoints",
            "give dst, smbl and dspl but not their comment; route waypoints do take the comment.",
            "Time zone -34200: nine and a half hours east. Times: 1225670370 = 2008-11-02 23:59:30",
            "UTC. 温泉 (ID), 露天風呂 (comment) in Shift-JIS."])

case("v5.px2", 5, 18000,
     tracks=[Trk(b"", 3, [
         Pt(40.7128, -74.006, T1, 1, alt=12.5),
         Pt(40.7128, -73.996, T1 + 60, 1, alt=15.25),
         Pt(40.7484, -73.9857, T1 + 600, 3, alt=100.75),
         Pt(40.7484, -73.9967, T1 + 660, 3, alt=-2.5)])],
     waypoints=[
         Wp(40.748433, -73.985656, b"EMPIRE STATE BUILDING", sjis("東京タワーより高い"),
            alt=443.5, dst=25.0, smbl=150, dspl=3),
         Wp(40.6892, -74.0445, b"ABCDEFGHIJKLMNOPQRSTUV", b"0123456789" * 6 + b"AB",
            alt=-0.75, dst=1000.0, smbl=0, dspl=1)],
     routes=[Rt(b"BROADWAY", [
         Wp(40.7128, -74.006, b"CITY HALL", b"START", alt=10.0, dst=5.0, smbl=1, dspl=0),
         Wp(40.758, -73.9855, b"TIMES SQ", sjis("ゴール"), alt=14.5, dst=0.0, smbl=2, dspl=1)])],
     notes=["Version 5: 32-byte points with altitude; leg count 3 with no point on leg 2.",
            "Time zone 18000: five hours west. 116-byte waypoints with altitude and comment,",
            "rad 0. waypoint 1: ID of exactly 22 bytes and comment of exactly 62, kept whole.",
            "waypoint 0 comment: 東京タワーより高い; route waypoint 1 comment: ゴール",
            "(Shift-JIS)."])

case("v6.px2", 6, -32400,
     tracks=[
         Trk(b"MORNING RUN", 2, [
             Pt(35.0, 135.0, T0, 1, 5.5, 10, 0.0),
             Pt(35.001, 135.0, T0 + 30, 1, 6.0, 20, 100.0),
             Pt(35.0015, 135.0, T0 + 45, 2, 6.5, 30, 50.0),
             Pt(35.00175, 135.0, T0 + 55, 2, 7.0, 40, 25.0)]),
         Trk(sjis("朝の散歩"), 1, [
             Pt(34.9, 135.1, T0 + 3600, 1, 20.0, 0, 0.0),
             Pt(34.9001, 135.1, T0 + 3700, 1, 20.25, 0, 12.5)])],
     waypoints=[
         Wp(34.985458, 135.757755, sjis("京都駅"), sjis("新幹線のりば"), alt=30.5, dst=10.0,
            smbl=170, dspl=2)],
     routes=None,
     notes=["Version 6: named tracks of 44-byte points whose distance holds the step from the",
            "previous point: 0, 100, 50, 25 load as 0, 100, 150, 175. Stored directions stay as",
            "they are (10, 20, 30; the last point's reads 0). No route section (offset 0).",
            "track 1 name: 朝の散歩; waypoint ID 京都駅, comment 新幹線のりば (Shift-JIS)."])

case("v7.zub", 7, -3600,
     tracks=[
         Trk(b"LEG TEST", 3, [
             Pt(50.0, 8.0, T1, 1, 100.0, 0, 0.0),
             Pt(50.01, 8.0, T1 + 100, 2, 101.0, 0, 1000.5),
             Pt(50.02, 8.01, T1 + 200, 2, 99.5, 33, 2500.25),
             Pt(50.03, 8.01, T1 + 300, 3, 98.0, 0, 2600.0),
             Pt(50.04, 8.01, T1 + 400, 3, 97.75, 0, 2750.125)]),
         Trk(b"EMPTY", 1, [])],
     waypoints=[
         Wp(50.1, 8.6, b"FRA", b"AIRPORT", alt=111.0, dst=500.0, smbl=16384, dspl=0),
         Wp(50.0, 8.27, b"MAINZ", b"", alt=85.25, dst=0.0, smbl=8, dspl=1)],
     routes=[Rt(b"RHEIN", [
         Wp(50.0, 8.27, b"MAINZ", b"", alt=85.25, dst=0.0, smbl=8, dspl=1),
         Wp(50.356, 7.5889, b"KOBLENZ", b"DEUTSCHES ECK", alt=60.0, dst=20.0, smbl=9, dspl=2)])],
     notes=["Version 7 in a .zub file: the reader goes by the version field. Distances are",
            "running sums already and stay as stored. Three legs of 1, 2 and 2 points; a track",
            "without points keeps its name and leg count. Time zone -3600: one hour east."])

case("v8.px2", 8, -32400,
     tracks=[
         Trk(sjis("皇居ラン"), 1, [
             Pt(35.6852, 139.7528, T0, 1, 25.0, 0, 0.0),
             Pt(35.6875, 139.7555, T0 + 90, 1, 24.5, 44, 250.5),
             Pt(35.6875, 139.7596, T0 + 180, 1, 22.0, 90, 600.0)]),
         Trk(b"SECOND", 2, [
             Pt(35.0, 139.0, T1, 1, 0.0, 0, 0.0),
             Pt(35.01, 139.0, T1 + 60, 1, 1.0, 0, 1111.95),
             Pt(35.02, 139.0, T1 + 120, 2, 2.0, 0, 2223.9),
             Pt(35.02, 139.02, T1 + 180, 2, 3.0, 90, 4045.125)])],
     waypoints=[
         Wp(35.671, 139.765, sjis("銀座四丁目"), sjis("和光の時計台"), alt=5.0, rad=150,
            dst=30.0, smbl=8197, dspl=2),
         Wp(35.6586, 139.7454, b"TOWER", b"333 M", alt=150.0, rad=-20, dst=0.0, smbl=18,
            dspl=0)],
     routes=[
         Rt(b"EMPTY ROUTE", []),
         Rt(sjis("銀座線"), [
             Wp(35.671, 139.765, sjis("銀座"), b"", alt=5.0, dst=0.0, smbl=8197, dspl=2),
             Wp(35.6707, 139.7029, sjis("渋谷"), sjis("終点"), alt=15.5, dst=50.0, smbl=0,
                dspl=1)])],
     notes=["Version 8 as the version 8 writer writes it: saving the loaded object gives these",
            "very bytes. Waypoints keep rad (150, -20). The last point's stored direction (90)",
            "reads 0 through the getter; the saved bytes keep it.",
            "track 0 name: 皇居ラン; waypoint 0 ID 銀座四丁目, comment 和光の時計台;",
            "route 1 name 銀座線, waypoints 銀座 and 渋谷 (comment 終点), all Shift-JIS."])

case("v8-other.px2", 8, 0,
     tracks=[Trk(b"ABCDEFGHIJKLMNOPQRSTUVW", 1, [
         Pt(-33.8568, 151.2153, T1, 1, 3.0, 270, 500.0),
         Pt(-33.8523, 151.2108, T1 + 120, 1, 4.0, 315, 600.0)])],
     waypoints=[
         Wp(-33.8688, 151.2093, b"ABCDEFGHIJKLMNOPQRSTUVW", b"x" * 63, alt=58.0, rad=-5,
            dst=7.5, smbl=3, dspl=1)],
     routes=[Rt(b"R" * 63, [
         Wp(-33.8568, 151.2153, b"A" + sjis("東京都千代田区丸の内一"), b"ONE\0TWO", alt=1.0,
            rad=77, dst=2.0, smbl=4, dspl=2)], JUNK4)],
     order=("tracks", "routes", "waypoints"),
     notes=["Version 8 from another writer: the route section lies before the waypoint section,",
            "and the time zone is 0 (it replaces the object's 3600). The track name fills 23",
            "bytes and is kept whole; the first point's distance is 500, so the getter's",
            "distances from the first point read 0 and 100. The waypoint's 23-byte ID keeps 22",
            "bytes and its 63-byte comment 62; the route name keeps 62. The route waypoint's",
            "rad (77) is not taken; its ID is \"A\" and 11 double-byte characters (23 bytes) and",
            "keeps 22, cutting the last character in half; its comment ends at its first NUL.",
            "The route header's last four bytes are not zero and are ignored."],
     saved_as="v8-other.saved.px2")


def main():
    for c in CASES:
        v = c["version"]
        parts = {"tracks": (track_section, c["tracks"]),
                 "waypoints": (waypoint_section, c["waypoints"]),
                 "routes": (route_section, c["routes"])}
        sections = [(k, parts[k][0](v, parts[k][1])) for k in c["order"] if parts[k][1] is not None]
        data = native_file(v, c["zone"], sections)
        with open(os.path.join(HERE, c["name"]), "wb") as f:
            f.write(data)
        loaded = load(v, c["zone"], c["tracks"], c["waypoints"], c["routes"])
        notes = ["# " + n for n in c["notes"]]
        with open(os.path.join(HERE, c["name"] + ".expected.txt"), "w", encoding="utf-8") as f:
            f.write("\n".join(notes + dump(loaded)) + "\n")
        if c["name"] == "v8.px2":
            assert saved(loaded) == data  # the writer's own form
        if c["saved_as"]:
            with open(os.path.join(HERE, c["saved_as"]), "wb") as f:
                f.write(saved(loaded))
        print(c["name"], len(data))


main()
