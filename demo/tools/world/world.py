"""The demo adventure "The Lamp on Gull Rock": every scene, walk graph, zone and line.

This module is the single source of the story's geometry.  The render script builds the
backgrounds from the same positions, build_text.py writes the scene descriptions, help
pages, level files and Lang.txt from it, and the contact sheet draws it over the
pictures.  World positions are metres (POV-Ray axes: x right, y up, z away).
"""

from camera import Camera

# ---------------------------------------------------------------------------------------
# Scene numbers
INTRO, FERRY, HELP = 90000, 90500, 90600
JETTY, YARD, TOWER_BASE, STORE, SHELF, COTTAGE, STAIRS, LAMP_ROOM, ENDING, THE_END = (
    10100, 10200, 10300, 10400, 10410, 10500, 10450, 10600, 10800, 10900)
NO_SUCH_SCENE = 99999  # the exit that ends the help scene and the game (back to the menu)

# Objects (inventory numbers; 1 is always carried)
OBJ_JOURNAL, OBJ_KEY, OBJ_OILCAN, OBJ_MATCHES, OBJ_SPECTACLES = 1, 2, 3, 4, 5

OBJECT_NAMES = {
    OBJ_JOURNAL: "Survey journal",
    OBJ_KEY: "Lighthouse key",
    OBJ_OILCAN: "Can of lamp oil",
    OBJ_MATCHES: "Tin of matches",
    OBJ_SPECTACLES: "Tobias's spectacles",
}

# State flags and what they mean
FLAGS = {
    11: "Tobias has greeted Maren",
    12: "the cottage door is open for Maren to change (cleared once she has changed)",
    13: "Maren wears dry clothes (skin 1)",
    20: "the lighthouse door is unlocked (key dropped on it)",
    21: "the lock has turned (she stood at the door after dropping the key on it)",
    30: "the oil can has been taken from the shelf",
    31: "the matches have been taken from the crate",
    40: "the lamp reservoir is filled (oil can dropped on the lamp)",
    41: "the wick has been lit (matches dropped on the lamp)",
    42: "the lamp burns (lighting animation finished)",
    43: "Maren's remark on the filled reservoir has been spoken",
    22: "Maren has gone up the tower stairs after unlocking the door",
    50: "the spectacles have been taken from the shelf",
    51: "the spectacles are back with Tobias (dropped on him)",
    52: "Tobias is thanking Maren for the spectacles (until his line ends)",
    61: "Tobias has said he needs his spectacles to find the key",
    62: "Tobias has handed over the key",
    71: "Maren stands in a walkable scene (the map page may send her to the jetty)",
    80: "the key's tag has been turned over on its help page",
}

# Notebook topics
TOPICS = {
    1: "The dark lamp",
    2: "The supply ship",
    3: "The lighthouse key",
    4: "Your spectacles",
    5: "The lighthouse key",   # once she carries it: topic 3's question answered
    99: "Goodbye",
}

# Effects (MUSIC/%03u.wav) and music files (MUSIC/%s)
SFX = {1: "jetty bell", 2: "lock turning", 3: "oil pouring", 4: "match strike", 5: "oil sloshing"}
MUSIC = {
    "m_ferry.wav": "on the ferry (plays once)",
    "m_island.wav": "outdoors on the island",
    "m_indoors.wav": "inside the storehouse",
    "m_cottage.wav": "changing in the cottage (plays once)",
    "m_tower.wav": "the lamp room",
    "m_end.wav": "the end card",
    "m_help.wav": "the help scene",
}

# The journal's map page: where the jetty's dot is drawn, and the "you are here" sprite
# (24 x 20, its tip at (12, 18)) that points down at it from just above
MAP_JETTY = (196, 160)
MAP_HERE = (MAP_JETTY[0] - 12, MAP_JETTY[1] - 24)

# ---------------------------------------------------------------------------------------
# Cameras of the rendered scenes
CAMERAS = {
    JETTY: Camera((0.0, 4.6, -9.0), (0.0, 0.4, 3.0)),
    YARD: Camera((0.0, 5.0, -9.5), (0.0, 0.6, 3.0)),
    TOWER_BASE: Camera((0.0, 4.0, -8.5), (0.0, 1.2, 3.5)),
    STORE: Camera((0.0, 3.6, -6.8), (0.0, 0.5, 2.2)),
    LAMP_ROOM: Camera((0.0, 4.2, -7.6), (0.0, 1.0, 2.0)),
    SHELF: Camera((0.1, 1.5, -2.5), (0.1, 1.12, 1.0)),
    COTTAGE: Camera((0.0, 1.7, -5.0), (0.0, 1.1, 2.0)),
    FERRY: Camera((0.0, 2.6, -6.0), (0.0, 1.4, 10.0)),
}

# ---------------------------------------------------------------------------------------
# Walk areas.  Waypoints are screen pixels on the rendered floor (level units are 2.5
# times these); edges are listed once and written both ways.  Exits sit on a waypoint:
# (waypoint, radius in level units, target, condition).  The calibration rectangle is
# the level's "floor", or the waypoints' bounding box plus a margin.


def wp_grid(*rows):
    return [p for row in rows for p in row]


LEVELS = {
    JETTY: dict(
        background="back_10100.png",
        floor=(14, 157, 311, 235),                 # the whole jetty, crate end included
        # Nothing stands in front of the crate (x 9-53): the leftmost point, where she
        # takes the matches, is beside it and clear of the mooring post (x 71-108).
        waypoints=[
            (140, 172), (58, 170), (100, 170), (120, 181), (180, 172),           # 0-4 jetty
            (215, 176), (245, 185), (270, 200), (290, 215), (304, 228),          # 5-9 to shore
            (250, 215), (200, 185),                                              # 10-11
        ],
        edges=[(1, 2), (2, 0), (0, 4), (4, 5), (5, 6), (6, 7), (7, 8), (8, 9),
               (6, 10), (10, 8), (2, 3), (3, 0), (4, 11), (11, 5), (11, 6), (3, 11)],
        exits=[(0, 50.0, "FirstSpawn.krv", 1),     # mid-jetty: where the ferry left her
               (9, 35.0, "10200.krv", 1)],         # the path up to the cottage
    ),
    YARD: dict(
        background="back_10200.png",
        # Tobias stands at x 83-126: no tap on him stops her in front of him (check.py
        # checks it).  She talks to him from his right (13); a tap by his feet on the
        # left takes her to the cottage doorstep (4), in front of the door.
        waypoints=[
            (120, 230), (128, 205), (135, 180), (95, 186), (56, 172),            # 0-4
            (170, 175), (192, 150), (190, 136), (184, 120), (240, 158),          # 5-9
            (285, 150), (20, 170), (215, 198), (140, 158),                       # 10-13
        ],
        edges=[(0, 1), (1, 2), (2, 3), (3, 4), (2, 5), (5, 6), (6, 7), (7, 8), (6, 9),
               (9, 10), (4, 11), (5, 12), (12, 9), (2, 13), (13, 5), (13, 6), (1, 12),
               (3, 5)],
        exits=[(0, 50.0, "10100.krv", 1),          # path down to the jetty
               (8, 30.0, "10300.krv", 1),          # path up to the lighthouse
               (10, 45.0, "10400.krv", 1),         # storehouse door
               (4, 40.0, "10500.krv", 12),         # cottage door, open to change once
               (4, 40.0, "FirstSpawn.krv", 1)],    # back out of the cottage
    ),
    TOWER_BASE: dict(
        background="back_10300.png",
        waypoints=[
            (30, 228), (60, 215), (95, 205), (135, 198), (170, 192),             # 0-4
            (182, 186), (230, 200), (280, 215), (75, 190), (25, 200),            # 5-9
            (200, 222),                                                           # 10
        ],
        edges=[(0, 1), (1, 2), (2, 3), (3, 4), (4, 5), (3, 6), (6, 7), (3, 8), (8, 9),
               (2, 10), (10, 6), (4, 6), (2, 8), (9, 1)],
        exits=[(0, 50.0, "10200.krv", 1),          # path down to the yard
               (5, 25.0, "10450.krv", 21),         # into the tower, once the lock has turned
               (5, 25.0, "10600.krv", 0)],         # arrival point coming down the stairs
    ),
    STORE: dict(
        background="back_10400.png",
        waypoints=[
            (20, 190), (65, 195), (120, 204), (185, 201), (233, 186),            # 0-4
            (250, 165), (194, 172), (125, 175), (50, 222), (175, 230),           # 5-9
            (272, 205),                                                           # 10
        ],
        edges=[(0, 1), (1, 2), (2, 3), (3, 4), (4, 5), (3, 6), (6, 7), (7, 1), (1, 8),
               (8, 9), (9, 3), (6, 5), (2, 7), (4, 10), (3, 10)],
        exits=[(0, 45.0, "10200.krv", 1),          # door back to the yard
               (5, 40.0, "10410.krv", 1)],         # step up to the shelf
    ),
    LAMP_ROOM: dict(
        background="back_10600.png",
        floor=(34, 176, 287, 235),                 # the whole floor, in front of the lamp too
        # The floor in front of the lamp (x 101-218) is kept free: every tap on the lamp
        # brings her to its left (4), where she watches it being filled and lit.
        waypoints=[
            (40, 228), (70, 218), (52, 200), (48, 182), (84, 206),               # 0-4
        ],
        edges=[(0, 1), (1, 2), (2, 3), (1, 4), (2, 4)],
        exits=[(0, 40.0, "10300.krv", 1)],         # the stair hatch, down to the base
    ),
}

# ---------------------------------------------------------------------------------------
# World-space boxes of the things the zones cover: ((x0, y0, z0), (x1, y1, z1)).
THINGS = {
    JETTY: dict(
        bell=((1.35, 0.0, 1.6), (1.85, 2.4, 2.1)),
        crate=((-3.45, 0.0, 1.55), (-2.75, 0.55, 2.05)),
        matches=((-3.3, 0.55, 1.65), (-2.9, 0.66, 1.9)),
        post=((-1.55, -0.6, -0.65), (-1.15, 1.9, -0.25)),
    ),
    YARD: dict(
        tobias=((-1.85, 0.0, 2.45), (-1.05, 1.85, 3.05)),
        shed_door=((3.25, 0.0, 2.9), (4.15, 1.9, 3.0)),
        cottage_door=((-3.0, 0.0, 2.95), (-2.2, 2.0, 3.05)),
        fence=((0.8, 0.0, -1.75), (4.6, 0.9, -1.65)),
        lighthouse=((0.2, 0.0, 20.5), (2.8, 16.0, 23.5)),
    ),
    TOWER_BASE: dict(
        door=((0.05, 0.0, 2.35), (0.95, 2.1, 2.45)),
        rocks=((1.7, 0.0, -1.0), (3.3, 0.9, -0.2)),
    ),
    STORE: dict(
        shelf=((0.9, 0.0, 1.9), (2.6, 2.2, 2.2)),
        barrels=((1.6, 0.0, -2.4), (2.8, 1.0, -1.6)),
    ),
    LAMP_ROOM: dict(
        lamp=((-0.9, 0.0, 0.2), (0.9, 2.5, 2.0)),
        hatch=((-2.6, 0.0, -0.95), (-1.5, 0.9, -0.3)),
        railing=((0.6, 0.0, -0.83), (2.6, 0.58, -0.77)),
    ),
    SHELF: dict(
        oilcan=((-0.55, 1.02, 0.1), (-0.15, 1.42, 0.35)),
        spectacles=((0.21, 1.02, 0.08), (0.51, 1.17, 0.24)),
        jar=((0.62, 1.02, 0.1), (0.85, 1.32, 0.3)),
    ),
}


def screen_box(scene, thing, margin=2):
    """Screen rectangle (x1, y1, x2, y2) around a thing's box, inclusive, clipped."""
    cam = CAMERAS[scene]
    (x0, y0, z0), (x1, y1, z1) = THINGS[scene][thing]
    pts = [cam.project((x, y, z)) for x in (x0, x1) for y in (y0, y1) for z in (z0, z1)]
    xs = [p[0] for p in pts]
    ys = [p[1] for p in pts]
    x1, y1 = max(0, int(min(xs)) - margin), max(0, int(min(ys)) - margin)
    x2, y2 = min(319, int(max(xs)) + margin), min(239, int(max(ys)) + margin)
    if x2 < x1 or y2 < y1:
        raise ValueError("%s of scene %d is off the screen" % (thing, scene))
    return (x1, y1, x2, y2)


def centre(rect):
    return ((rect[0] + rect[2]) // 2, (rect[1] + rect[3]) // 2)
