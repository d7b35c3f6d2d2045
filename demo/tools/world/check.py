"""A quick consistency check of the demo's own data (the authoring-side twin of the
C++ lint): run it after changing anything under demo/.

  - every description starts with SceneType; every scene an Exit zone, a level exit, a
    Next or a RETURNSCENE names exists, or is the intended "no such scene" exit;
  - every picture (back_, fore_, spt_, inv_, note_, zoom_), sound, music, voice, video
    and animation that the data names exists (videos and animations are MPEG video
    elementary streams that fit the screen where they are drawn, sprites too); every dialog named has lines; every
    notebook topic offered has a title; every inventory object has a help page;
  - every level parses with the level grammar, has at most 12 exits, 64 waypoints and
    10 neighbours each, indices in range, two-way edges and a connected graph;
  - a tap on what the player must watch there (WATCHED) does not stop the heroine over it.

Prints FILE:LINE: message for each problem; exits 1 when there is any.
Usage: check.py [demo directory]   (the directory holding src/ and assets/)
"""

import json
import os
import re
import sys

NO_SUCH_SCENES = {99999}  # exits meant to fail: back to the main menu
# What the player must see while it acts or speaks, by level: a tap anywhere on it
# must not stop the heroine over it (screen boxes from tools/world/levels.json).
WATCHED = {10100: ("matches",), 10200: ("tobias",), 10600: ("lamp",)}
HALF_WIDTH = 12           # half the heroine's width on the screen, pixels
LEVEL_SCALE = 2.5         # level units per screen pixel
FRONT_END_SCENES = {90000, 90500, 90600}


class Checker:
    def __init__(self, demo):
        self.demo = demo
        self.scenes_dir = os.path.join(demo, "src", "scenes")
        self.gfx = os.path.join(demo, "assets", "graphics")
        self.root = os.path.join(demo, "assets", "root")
        self.problems = []
        self.dialogs = {}
        self.objects = set()
        self.topics = set()
        self.scene_numbers = set()

    def problem(self, path, line, msg):
        self.problems.append("%s:%d: %s" % (os.path.relpath(path, self.demo), line, msg))

    def need(self, path, line, kind, filename):
        if not os.path.exists(filename):
            self.problem(path, line, "%s %s does not exist" % (kind, os.path.relpath(filename, self.demo)))

    def gfx_file(self, name):
        return os.path.join(self.gfx, name)

    # ----------------------------------------------------------------- language table
    def read_lang(self):
        path = os.path.join(self.demo, "src", "lang", "Lang.txt")
        data = open(path, "rb").read()
        for n, raw in enumerate(data.split(b"\r"), 1):
            line = raw.lstrip(b"\n").decode("latin-1")
            if not line.strip():
                continue
            m = re.match(r"^(\d+) (\d+) (\S+) (.+)$", line)
            if not m:
                self.problem(path, n, "line does not read as 'dialog value voice text'")
                continue
            d, voice, text = int(m.group(1)), m.group(3), m.group(4)
            self.dialogs.setdefault(d, []).append((voice, text))
            if voice.startswith("+"):
                if not voice[1:].isdigit():
                    self.problem(path, n, "pause %s is not a number of seconds" % voice)
            else:
                self.need(path, n, "voice", os.path.join(self.root, "DIALOG", voice + ".dat"))
        if not data.endswith(b"\r\n"):
            self.problem(path, 1, "the last line should end with CR LF")

    # ----------------------------------------------------------------- descriptions
    def entries(self, path):
        """(line number, key, value) as the kit's key/value reader sees them."""
        text = open(path, "rb").read().decode("latin-1")
        if "\n" in text and "\r\n" not in text:
            self.problem(path, 1, "lines must end with CR LF")
        out = []
        for n, line in enumerate(text.split("\r\n"), 1):
            stripped = re.split(r"[;#]", line, 1)[0].strip()
            if not stripped:
                continue
            if "=" in stripped:
                key = stripped.split("=", 1)[0].strip()
                value = stripped.rsplit("=", 1)[1].strip()
            else:
                key, value = stripped, ""
            if key:
                out.append((n, key, value))
        return out

    def scene_files(self):
        for name in sorted(os.listdir(self.scenes_dir)):
            m = re.match(r"^(\d{5,})\.ini$", name)
            if m:
                self.scene_numbers.add(int(m.group(1)))

    def target_ok(self, path, line, number, what):
        if number in NO_SUCH_SCENES:
            if number in self.scene_numbers:
                self.problem(path, line, "%s %d is meant not to exist but does" % (what, number))
            return
        if number not in self.scene_numbers:
            self.problem(path, line, "%s names scene %d, which has no description" % (what, number))

    def check_scene(self, number):
        path = os.path.join(self.scenes_dir, "%05u.ini" % number)
        ents = self.entries(path)
        if not ents or ents[0][1].lower() != "scenetype":
            self.problem(path, ents[0][0] if ents else 1, "the first entry must be SceneType")
            return
        stype = int(ents[0][2]) if re.match(r"^-?\d+$", ents[0][2]) else 0
        if stype not in (0, 2, 4):
            self.problem(path, ents[0][0], "SceneType %d builds no scene" % stype)
        level = os.path.join(self.scenes_dir, "%05d.krv" % number)
        if stype in (0, 4):
            self.need(path, ents[0][0], "background", self.gfx_file("back_%05u.png" % number))
        if stype == 2:
            video = os.path.join(self.root, "DATA", "%05u.krv" % number)
            self.need(path, ents[0][0], "video", video)
            size = self.mpeg_size(path, ents[0][0], video)
            if size and (size[0] > 320 or size[1] > 240):
                self.problem(path, ents[0][0], "video %dx%d is larger than the screen" % size)
        has_next = False
        for n, key, value in ents[1:]:
            k = key.lower()
            f = value.split()
            if k == "music" or k == "videosound":
                self.need(path, n, "music", os.path.join(self.root, "MUSIC", value))
            elif k == "next":
                has_next = True
                self.target_ok(path, n, int(value), "Next")
            elif k == "dialog" and stype == 2:
                self.dialog_ok(path, n, int(value))
            elif k == "exit":
                self.fields(path, n, f, 7)
                self.target_ok(path, n, int(f[0]), "Exit")
            elif k == "object":
                self.fields(path, n, f, 9)
                self.objects.add(int(f[0]))
                if not (f[7] == "-1" and f[8] == "-1"):
                    spt = self.gfx_file("spt_%03u.png" % int(f[0]))
                    self.need(path, n, "sprite", spt)
                    self.inside(path, n, spt, int(f[7]), int(f[8]))
            elif k == "sound":
                self.fields(path, n, f, 7)
                self.need(path, n, "effect", os.path.join(self.root, "MUSIC", "%03u.wav" % int(f[0])))
            elif k == "video":
                self.fields(path, n, f, 10)
                anim = os.path.join(self.root, "GFX", "QVGA", "ANIMATION", "%03u.krv" % int(f[0]))
                self.need(path, n, "animation", anim)
                size = self.mpeg_size(path, n, anim)
                if size and (int(f[7]) + size[0] > 320 or int(f[8]) + size[1] > 240):
                    self.problem(path, n, "animation %dx%d at (%s, %s) leaves the screen"
                                 % (size[0], size[1], f[7], f[8]))
            elif k == "dialog":
                self.fields(path, n, f, 7)
                self.dialog_ok(path, n, int(f[0]))
                if len(f) > 7:
                    topic = int(f[7])
                    self.topics.add(topic)
                    if topic != 99:
                        self.need(path, n, "notebook title", self.gfx_file("note_%03u.png" % topic))
            elif k in ("drop", "removeobj"):
                self.objects.add(int(f[0]))
            for field in f:
                if "," in field or re.match(r"^-?\d+$", field):
                    for piece in field.split(","):
                        if not re.match(r"^-?\d+$", piece):
                            self.problem(path, n, "state list %s has an empty or bad piece" % field)
        if stype == 2 and not has_next:
            self.problem(path, 1, "a video scene without Next replays itself")
        if os.path.exists(level):
            self.check_level(level)

    def inside(self, path, n, picture, x, y):
        if os.path.exists(picture):
            from PIL import Image
            w, h = Image.open(picture).size
            if x + w > 320 or y + h > 240:
                self.problem(path, n, "%s at (%d, %d) leaves the screen" % (os.path.basename(picture), x, y))

    def mpeg_size(self, path, line, filename):
        """Width and height from an MPEG video elementary stream's sequence header."""
        if not os.path.exists(filename):
            return None
        head = open(filename, "rb").read(12)
        if head[:4] != b"\x00\x00\x01\xb3":
            self.problem(path, line, "%s is not an MPEG video elementary stream (no sequence header "
                         "first; a system stream would start with a pack header)"
                         % os.path.relpath(filename, self.demo))
            return None
        return (head[4] << 4 | head[5] >> 4, (head[5] & 0x0F) << 8 | head[6])

    def fields(self, path, n, f, count):
        if len(f) < count:
            self.problem(path, n, "%d fields, %d expected" % (len(f), count))
            raise SystemExit(self.report())

    def dialog_ok(self, path, n, d):
        if d not in self.dialogs:
            self.problem(path, n, "dialog %d has no lines in Lang.txt" % d)

    # ----------------------------------------------------------------- levels
    def check_level(self, path):
        data = open(path, "rb").read()
        if not data.startswith(b"KRVL"):
            self.problem(path, 1, "a level must start with KRVL")
            return
        text = data.decode("latin-1")
        found = [(m.group(0), text.count("\n", 0, m.start()) + 1)
                 for m in re.finditer(r'"[^"\r\n]*"|[^\s"]+', text[4:].rjust(len(text)))]
        words = [w for w, _ in found]
        pos = [0]
        here = [1]

        def word():
            w, line = found[pos[0]] if pos[0] < len(found) else ("", here[0])
            here[0] = line
            pos[0] += 1
            return w

        def problem(msg):
            self.problem(path, here[0], msg)

        def num():
            w = word()
            try:
                return float(w)
            except ValueError:
                problem("expected a number, found %r" % w)
                return 0.0

        word()
        bg = word()
        if not bg.startswith('"'):
            problem("Background must be a quoted name")
        elif not os.path.exists(self.gfx_file(bg.strip('"'))):
            problem("background %s does not exist" % bg)
        for label in ("Top_Left", "Top_Right", "Bottom_Right", "Bottom_Left"):
            if word() != label:
                problem("corner %s expected" % label)
            for kw, count in (("Ang", 3), ("Pos", 3), ("2DPos", 2)):
                if word() != kw:
                    problem("%s expected in corner %s" % (kw, label))
                for _ in range(count):
                    num()
        word()
        nexits = int(num())
        if nexits > 12:
            problem("%d exits, at most 12" % nexits)
        targets = []
        for _ in range(nexits):
            word()
            exit_line = here[0]
            circle = (num(), num(), num())
            t = word()
            if not t.startswith('"'):
                problem("exit target must be quoted")
            t = t.strip('"')
            num(), num(), num()
            targets.append((t, exit_line, circle))
        word()
        nwp = int(num())
        if nwp > 64 or nwp < 1:
            problem("%d waypoints, 1 to 64 allowed" % nwp)
        nbs = []
        wp_lines = []
        points = []
        for i in range(nwp):
            word()
            wp_lines.append(here[0])
            points.append((num(), num()))
            idx = int(num())
            if idx != i:
                problem("waypoint %d carries index %d" % (i, idx))
            cnt = int(num())
            if cnt > 10:
                problem("waypoint %d has %d neighbours, at most 10" % (i, cnt))
            nb = []
            for _ in range(cnt):
                k = int(num())
                num()
                if not 0 <= k < nwp:
                    problem("waypoint %d names neighbour %d, out of range" % (i, k))
                else:
                    nb.append(k)
            nbs.append(nb)
        if pos[0] < len(words):
            problem("text after the last waypoint")
        for i, nb in enumerate(nbs):
            for k in nb:
                if i not in nbs[k]:
                    self.problem(path, wp_lines[i], "edge %d -> %d is one-way" % (i, k))
        seen, todo = {0}, [0]
        while todo:
            for k in nbs[todo.pop()]:
                if k not in seen:
                    seen.add(k)
                    todo.append(k)
        if nwp and len(seen) != nwp:
            problem("waypoints %s cannot be reached from waypoint 0"
                         % sorted(set(range(nwp)) - seen))
        for t, line, (ex, ey, er) in targets:
            here[0] = line
            inside = [i for i, (px, py) in enumerate(points) if (px - ex) ** 2 + (py - ey) ** 2 < er * er]
            if len(inside) > 1:
                problem("exit %s holds waypoints %s: stopping on any of them leaves" % (t, inside))
            elif not inside:
                problem("exit %s holds no waypoint: the heroine can never stand in it" % t)
            m = re.match(r"^(\d+)\.krv$", t)
            if t == "FirstSpawn.krv":
                continue
            if not m:
                problem("exit target %s is not a level name" % t)
                continue
            self.target_ok(path, here[0], int(m.group(1)), "level exit")
        self.check_sight(path, points, wp_lines)

    def check_sight(self, path, points, wp_lines):
        """A tap goes to the waypoint nearest to it: for the corners and the centre of a
        watched thing's box, that waypoint must keep her (HALF_WIDTH either side of it,
        drawn over everything behind her feet) off the thing."""
        boxes_path = os.path.join(self.demo, "tools", "world", "levels.json")
        number = int(os.path.basename(path)[:5])
        if not os.path.exists(boxes_path) or number not in WATCHED or not points:
            return
        with open(boxes_path) as f:
            boxes = json.load(f).get("boxes", {}).get(str(number), {})
        for thing in WATCHED[number]:
            if thing not in boxes:
                self.problem(path, 1, "no box for %s in levels.json" % thing)
                continue
            x1, y1, x2, y2 = boxes[thing]
            for tx, ty in ((x1, y1), (x2, y1), (x1, y2), (x2, y2), ((x1 + x2) // 2, (y1 + y2) // 2)):
                i = min(range(len(points)), key=lambda k: (points[k][0] - tx * LEVEL_SCALE) ** 2 +
                        (points[k][1] - ty * LEVEL_SCALE) ** 2)
                wx, wy = points[i][0] / LEVEL_SCALE, points[i][1] / LEVEL_SCALE
                if wx + HALF_WIDTH >= x1 and wx - HALF_WIDTH <= x2 and wy >= y1:
                    self.problem(path, wp_lines[i], "a tap at (%d, %d) on the %s stops her at waypoint %d "
                                 "(%d, %d), over it" % (tx, ty, thing, i, wx, wy))
                    break

    # ----------------------------------------------------------------- help pages
    def check_help(self, path):
        for n, key, value in self.entries(path):
            k = key.upper()
            f = value.split()
            if k == "BACKGROUND":
                self.need(path, n, "help background", self.gfx_file("zoom_" + value))
            elif k == "SPRITE":
                self.need(path, n, "help sprite", self.gfx_file("spt_" + f[0]))
                self.inside(path, n, self.gfx_file("spt_" + f[0]), int(f[1]), int(f[2]))
            elif k == "SOUND":
                self.need(path, n, "sound", os.path.join(self.root, "MUSIC", f[0]))
            elif k == "DIALOG":
                self.dialog_ok(path, n, int(f[0]))
            elif k == "SCENE":
                self.need(path, n, "help page", os.path.join(self.scenes_dir, f[0]))
            elif k == "RETURNSCENE":
                m = re.match(r"^(-?\d+)\.ini$", f[0])
                if not m:
                    self.problem(path, n, "RETURNSCENE %s does not read as %%d.ini" % f[0])
                else:
                    self.target_ok(path, n, int(m.group(1)), "RETURNSCENE")

    def run(self):
        self.read_lang()
        self.scene_files()
        for f in FRONT_END_SCENES:
            if f not in self.scene_numbers:
                self.problem(self.scenes_dir, 1, "front-end scene %d is missing" % f)
        for number in sorted(self.scene_numbers):
            self.check_scene(number)
        for name in sorted(os.listdir(self.scenes_dir)):
            if re.match(r"^\d{1,4}\.ini$", name):
                self.check_help(os.path.join(self.scenes_dir, name))
        self.objects.add(1)
        for obj in sorted(self.objects):
            self.need(self.scenes_dir, 1, "help page", os.path.join(self.scenes_dir, "%d.ini" % obj))
            self.need(self.scenes_dir, 1, "inventory picture", self.gfx_file("inv_%03u.png" % obj))
        for name in os.listdir(self.scenes_dir):
            if name.endswith(".krv") and int(name[:5]) not in self.scene_numbers:
                self.problem(os.path.join(self.scenes_dir, name), 1, "level without a description")
        for name in ("Options.ini",):
            self.need(self.root, 1, "loose file", os.path.join(self.root, name))
        self.need(self.root, 1, "folder", os.path.join(self.root, "SAVE"))
        return self.report()

    def report(self):
        for p in self.problems:
            print(p)
        print("%d problem(s)" % len(self.problems) if self.problems else "demo data consistent")
        return 1 if self.problems else 0


if __name__ == "__main__":
    here = os.path.dirname(os.path.abspath(__file__))
    demo = sys.argv[1] if len(sys.argv) > 1 else os.path.normpath(os.path.join(here, "..", ".."))
    sys.exit(Checker(demo).run())
