"""Writes the demo's text sources from world.py and story.py.

Outputs (committed):
  demo/src/scenes/%05u.ini   scene descriptions (CR LF lines)
  demo/src/scenes/%d.ini     help pages of the inventory objects
  demo/src/scenes/%05d.krv   walk-area level files with calibrated corners
  demo/src/lang/Lang.txt     the dialog table
  demo/tools/world/levels.json  screen positions of waypoints and exits (walkthrough,
                                contact sheet, check.py)
"""

import json
import os

import calibrate
import story
import world as W
from camera import WORLD_SCALE

HERE = os.path.dirname(os.path.abspath(__file__))
DEMO = os.path.normpath(os.path.join(HERE, "..", ".."))
SCENES = os.path.join(DEMO, "src", "scenes")
LANG = os.path.join(DEMO, "src", "lang")

NONE = "0"  # an effect list that changes nothing readable (sets flag 0)


def r(rect):
    return "%d %d %d %d" % rect


AUTO = "-1 -1 -1 -1"      # automatic zone: fires after a drop, an animation or a dialog
AT_LOAD = "0 0 -1 -1"     # fires once when the scene is built (x2, y2 negative)
NEVER = "320 240 -1 -1"   # starts at load and can never be tapped
HIDDEN = "330 250 330 250"  # off the screen: reached only through the notebook's topic 99

# Animations: number -> (scene, x, y, width, height, frames, loops)
ANIMS = {
    1: (W.JETTY, 0, 0, 192, 112, 30, True),     # waves in the bay, down to above the crate
    2: (W.LAMP_ROOM, 96, 64, 128, 128, 60, False),  # the lamp being lit
}


def level_points(scene):
    L = W.LEVELS[scene]
    cam = W.CAMERAS[scene]
    return [(float(x), float(y)) for x, y in L["waypoints"]]


def walk_rect(scene, margin=6):
    """The calibration rectangle: the level's "floor" when it names one (the floor the
    picture shows, also where she is kept from walking), else the waypoints' box plus
    the margin."""
    if "floor" in W.LEVELS[scene]:
        return W.LEVELS[scene]["floor"]
    pts = level_points(scene)
    xs = [p[0] for p in pts]
    ys = [p[1] for p in pts]
    return (int(min(xs)) - margin, int(min(ys)) - margin,
            int(max(xs)) + margin + 1, int(max(ys)) + margin + 1)


def neighbours(scene):
    L = W.LEVELS[scene]
    n = [[] for _ in L["waypoints"]]
    for a, b in L["edges"]:
        n[a].append(b)
        n[b].append(a)
    return n


def write_level(scene):
    L = W.LEVELS[scene]
    cam = W.CAMERAS[scene]
    rect = walk_rect(scene)
    corners, rep = calibrate.calibrate(cam, rect)
    pts = level_points(scene)
    nb = neighbours(scene)
    lines = ["KRVL", 'Background "%s"' % L["background"]]
    for label, c in zip(("Top_Left", "Top_Right", "Bottom_Right", "Bottom_Left"), corners):
        lines.append(label)
        lines.append("Ang %.4f %.4f %.4f" % tuple(c["ang"]))
        lines.append("Pos %.1f %.1f %.1f" % tuple(c["pos"]))
        lines.append("2DPos %.1f %.1f" % c["screen"])
    lines.append("NbDest %d" % len(L["exits"]))
    exits = []
    for wp, radius, target, cond in L["exits"]:
        x, y = pts[wp][0] * WORLD_SCALE, pts[wp][1] * WORLD_SCALE
        lines.append('Exit %.1f %.1f %.1f "%s" 1 0 %d' % (x, y, radius, target, cond))
        exits.append(dict(wp=wp, x=round(x, 1), y=round(y, 1), radius=radius, target=target,
                          condition=cond))
    lines.append("NbWaypoints %d" % len(pts))
    wps = []
    for i, (sx, sy) in enumerate(pts):
        pairs = " ".join("%d 0" % k for k in nb[i])
        lines.append("WP %.1f %.1f %d %d %s" % (sx * WORLD_SCALE, sy * WORLD_SCALE, i, len(nb[i]), pairs))
        wps.append(dict(x=round(sx * WORLD_SCALE, 1), y=round(sy * WORLD_SCALE, 1),
                        screen=(int(sx), int(sy)), neighbours=nb[i]))
    with open(os.path.join(SCENES, "%05d.krv" % scene), "w", newline="") as f:
        f.write("\r\n".join(lines) + "\r\n")
    return dict(rect=rect, corners=corners, calibration=rep, waypoints=wps, exits=exits)


def ini(name, lines):
    with open(os.path.join(SCENES, name), "w", newline="") as f:
        f.write("\r\n".join(lines) + "\r\n")


def scene_descriptions(info):
    B = W.screen_box
    jet_m = B(W.JETTY, "matches", 4)
    an = ANIMS
    ini("%05u.ini" % W.INTRO, [
        "SceneType = 2", "; The intro: the island at dusk, narrated; it ends in the main menu.",
        "Dialog = 900", "Next = %d" % W.FERRY])
    ini("%05u.ini" % W.FERRY, [
        "SceneType = 4", "; Aboard the ferry: a new game starts here.",
        "; IsAVideo first, so that the music plays once and the heroine is placed on leaving.",
        "IsAVideo = 1", "ResetStates = 1", "Music = m_ferry.wav",
        "Dialog = 905 %s 1 %s" % (AT_LOAD, NONE),
        "Exit = %d %s 1 %s" % (W.JETTY, AUTO, NONE)])
    ini("%05u.ini" % W.HELP, [
        "SceneType = 4", "; How to play.  Tapping anywhere leaves to a scene that does not exist,",
        "; which brings the player back to the main menu and the parked game.",
        "Music = m_help.wav",
        "Dialog = 906 %s 1 %s" % (AT_LOAD, NONE),
        "Exit = %d 0 0 319 239 1 %s  ; no such scene: back to the main menu" % (W.NO_SUCH_SCENE, NONE)])
    x, y, w, h, _, _ = an[1][1:]
    ini("%05u.ini" % W.JETTY, [
        "SceneType = 0", "; The jetty, where the ferry leaves Maren.",
        "Music = m_island.wav", "SetStates = 71",
        "Video = 1 %s 1 %s %d %d 1" % (NEVER, NONE, an[1][1], an[1][2]),
        "Sound = 1 %s 1 %s" % (r(B(W.JETTY, "bell", 4)), NONE),
        "Dialog = 1012 %s -31 %s" % (r(jet_m), NONE),
        "Object = %d %s -31 31 %d %d" % (W.OBJ_MATCHES, r(jet_m), *sprite_pos(W.JETTY, "matches"))])
    tob = r(B(W.YARD, "tobias", 4))
    ini("%05u.ini" % W.YARD, [
        "SceneType = 0", "; The yard between the cottage and the storehouse; Tobias by his door.",
        "Music = m_island.wav", "SetStates = 71",
        "; the spectacles are his once he has them back (also in a game saved since)",
        "RemoveObj = %d 51" % W.OBJ_SPECTACLES,
        "Dialog = 2001 %s -11 11,12" % tob,
        "; the topics; none is offered while he thanks her (flag 52)",
        "Dialog = 2010 %s -52 %s 1" % (tob, NONE),
        "Dialog = 2020 %s -52 %s 2" % (tob, NONE),
        "Dialog = 2030 %s 13,-50 61 3" % tob,
        "Dialog = 2040 %s 50,-51 %s 4" % (tob, NONE),
        "Dialog = 2050 %s 62,-52 %s 5" % (tob, NONE),
        "Dialog = 2099 %s 1 %s 99" % (HIDDEN, NONE),
        "; the spectacles given to him: once she stands beside him he thanks her",
        "Drop = %d %s 11,50,-51 51,52" % (W.OBJ_SPECTACLES, tob),
        "Dialog = 2041 %s 52 -52" % tob,
        "; automatic when his thanks end: he hands over the key",
        "Object = %d %s 51,-52,-62 62 -1 -1" % (W.OBJ_KEY, AUTO)])
    door = r(B(W.TOWER_BASE, "door", 4))
    ini("%05u.ini" % W.TOWER_BASE, [
        "SceneType = 0", "; The foot of the lighthouse.  Drop the key on the door to open it.",
        "Music = m_island.wav", "SetStates = 71",
        "Dialog = 1011 40 0 280 70 1 %s" % NONE,
        "Dialog = 3001 %s -62 %s" % (door, NONE),
        "Dialog = 3002 %s 62,-20 %s" % (door, NONE),
        "Drop = %d %s -20 20" % (W.OBJ_KEY, door),
        "; once she stands at the door after the drop: the lock turns",
        "Dialog = 3003 %s 20,-21 21" % door,
        "Sound = 2 %s 20,-21 %s" % (door, NONE),
        "; automatic when the lock has turned: up the stairs (once; later the door's",
        "; level exit takes her up)",
        "Exit = %d %s 21,-22 22" % (W.STAIRS, AUTO)])
    ini("%05u.ini" % W.STORE, [
        "SceneType = 0", "; The storehouse.  Walk to the shelf for a closer look.",
        "Music = m_indoors.wav", "SetStates = 71"])
    ini("%05u.ini" % W.SHELF, [
        "SceneType = 0", "; The shelf, close up: no walk area; the strip at the bottom leads back.",
        "Music = m_indoors.wav", "SetStates = -71",
        "Dialog = 4101 %s 1 %s" % (r(B(W.SHELF, "jar", 3)), NONE),
        "Object = %d %s -30 30 %d %d" % (W.OBJ_OILCAN, r(B(W.SHELF, "oilcan", 3)), *sprite_pos(W.SHELF, "oilcan")),
        "Object = %d %s -50 50 %d %d" % (W.OBJ_SPECTACLES, r(B(W.SHELF, "spectacles", 5)), *sprite_pos(W.SHELF, "spectacles")),
        "Exit = %d 0 208 319 239 1 %s" % (W.STORE, NONE)])
    ini("%05u.ini" % W.COTTAGE, [
        "SceneType = 4", "; Inside the cottage: Maren changes into dry clothes (the second skin).",
        "IsAVideo = 1", "Music = m_cottage.wav", "ChangeSkin = 1", "SetStates = 13,-12",
        "Dialog = 5001 %s 1 %s" % (AT_LOAD, NONE),
        "Exit = %d %s 1 %s" % (W.YARD, AUTO, NONE)])
    ini("%05u.ini" % W.STAIRS, [
        "SceneType = 2", "; Climbing the stairs, between the foot of the tower and the lamp room.",
        "Dialog = 4501", "Next = %d" % W.LAMP_ROOM])
    lamp = r(B(W.LAMP_ROOM, "lamp", 2))
    ax, ay = an[2][1], an[2][2]
    ini("%05u.ini" % W.LAMP_ROOM, [
        "SceneType = 0", "; The lamp room.  Fill the lamp with oil, then light it.",
        "Music = m_tower.wav", "SetStates = 71",
        "Dialog = 6001 %s -40 %s" % (lamp, NONE),
        "Dialog = 6002 %s 43,-41 %s" % (lamp, NONE),
        "Drop = %d %s -40 40" % (W.OBJ_OILCAN, lamp),
        "Drop = %d %s 43,-41 41" % (W.OBJ_MATCHES, lamp),
        "; once she stands beside the lamp after the oil: it pours, then her remark",
        "Dialog = 6003 %s 40,-43 43" % lamp,
        "Sound = 3 %s 40,-43 %s" % (lamp, NONE),
        "; once she stands beside it after the matches: a match is struck and the lamp",
        "; lights (one-shot animation)",
        "Video = 2 %s 41,-42 42 %d %d 0" % (lamp, ax, ay),
        "Sound = 4 %s 41,-42 %s" % (lamp, NONE),
        "; automatic after the animation: the ending",
        "Exit = %d %s 42 %s" % (W.ENDING, AUTO, NONE)])
    ini("%05u.ini" % W.ENDING, [
        "SceneType = 2", "; The ending: the beam sweeps the sea and the ship comes home.",
        "Dialog = 8001", "Next = %d" % W.THE_END])
    ini("%05u.ini" % W.THE_END, [
        "SceneType = 4", "; The end card.  A tap goes back to the main menu.",
        "Music = m_end.wav",
        "Exit = %d 0 0 319 239 1 %s  ; no such scene: back to the main menu" % (W.NO_SUCH_SCENE, NONE)])


def sprite_pos(scene, thing):
    x1, y1, x2, y2 = W.screen_box(scene, thing, 3)
    return x1, y1


def help_pages():
    ini("1.ini", [
        "; The survey journal (object 1), page one: tasks, a spoken entry, a link to page two.",
        "BACKGROUND = journal1.png",
        "SPRITE = tick.png 64 92 11", "SPRITE = tick.png 64 116 20", "SPRITE = tick.png 64 140 42",
        "DIALOG = 9101 80 52 250 80 1 0", "CLICK = 80 52 250 80 1 0",
        "SCENE = 101.ini 232 186 286 214 1 0",
        "RETURN = 268 22 296 46 1 0"])
    ini("101.ini", [
        "; The survey journal, page two: the map.  Tapping the jetty sends Maren there.",
        "BACKGROUND = journal2.png",
        "SPRITE = here.png %d %d 71" % W.MAP_HERE,
        "SCENE = 1.ini 34 186 88 214 1 0",
        "RETURNSCENE = %05u.ini 176 140 230 180 71 0" % W.JETTY,
        "CLICK = 40 40 280 180 1 0",
        "RETURN = 268 22 296 46 1 0"])
    ini("2.ini", [
        "; The lighthouse key: tap the tag to turn it over.",
        "BACKGROUND = key.png",
        "SPRITE = tagback.png 60 92 80",
        "CLICK = 60 92 140 144 80 -80", "CLICK = 60 92 140 144 -80 80",
        "RETURN = 0 0 319 239 1 0"])
    ini("3.ini", [
        "; The oil can: tap it to hear it slosh.",
        "BACKGROUND = oilcan.png",
        "SOUND = 005.wav 100 60 220 180 1 0",
        "CLICK = 100 60 220 180 1 0",
        "RETURN = 0 0 319 239 1 0"])
    ini("4.ini", [
        "; The matches: tap the tin to strike one.",
        "BACKGROUND = matches.png",
        "SOUND = 004.wav 100 70 220 170 1 0",
        "CLICK = 100 70 220 170 1 0",
        "RETURN = 0 0 319 239 1 0"])
    ini("5.ini", [
        "; Tobias's spectacles: tap them and Maren says what she thinks.",
        "BACKGROUND = spectacles.png",
        "DIALOG = 9501 90 80 230 160 1 0", "CLICK = 90 80 230 160 1 0",
        "RETURN = 0 0 319 239 1 0"])


def lang():
    lines = []
    for dialog in sorted(story.DIALOGS):
        for i, (speaker, text) in enumerate(story.DIALOGS[dialog]):
            if speaker.startswith("pause:"):
                voice = "+" + speaker.split(":")[1]
            else:
                voice = story.voice_name(dialog, i)
            lines.append("%u %u %s %s" % (dialog, i, voice, text))
    os.makedirs(LANG, exist_ok=True)
    with open(os.path.join(LANG, "Lang.txt"), "w", newline="", encoding="latin-1") as f:
        f.write("\r\n".join(lines) + "\r\n")


def main():
    os.makedirs(SCENES, exist_ok=True)
    info = {}
    for scene in W.LEVELS:
        info[scene] = write_level(scene)
    scene_descriptions(info)
    help_pages()
    lang()
    out = {str(k): v for k, v in info.items()}
    out["anims"] = {str(k): v for k, v in ANIMS.items()}
    out["boxes"] = {str(s): {t: W.screen_box(s, t, 4) for t in W.THINGS[s]} for s in W.THINGS}
    with open(os.path.join(HERE, "levels.json"), "w") as f:
        json.dump(out, f, indent=1)
    for scene, i in info.items():
        print(scene, "rect", i["rect"], "calibration", i["calibration"])


if __name__ == "__main__":
    main()
