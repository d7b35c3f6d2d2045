"""Video scenes and in-scene animations: POV-Ray frames encoded by ffmpeg as MPEG-1
video elementary streams (no system layer), 30 frames per second.

  DATA/90000.krv  the intro        DATA/10450.krv  the stairs     DATA/10800.krv  the ending
  GFX/QVGA/ANIMATION/001.krv  waves at the jetty (loops)
  GFX/QVGA/ANIMATION/002.krv  the lamp being lit (once)

Each video lasts as long as its narration plus a second.  Needs povray, ffmpeg.

Video scenes are letterboxed: 320 x 160 pictures, the middle 160 rows of the 320 x 240
camera frame.  The game centres a video on the screen (rows 40-199) and writes its
narration beneath the picture, on rows the picture leaves free; a full-screen video
would cover every subtitle line.

  python3 video.py [intro] [stairs] [ending] [waves] [lamp]
      renders the frames with POV-Ray and encodes them (video scenes cropped to the
      middle 160 rows as they are rendered);
  python3 video.py letterbox [intro] [stairs] [ending]
      does not render: re-encodes the committed 320 x 240 video scene streams from
      their middle 160 rows with ffmpeg's crop filter, keeping every frame (a stream
      that is already 320 x 160 is left as it is).  Quicker than rendering again,
      at the cost of one more generation of MPEG compression.
"""

import math
import os
import shutil
import subprocess
import sys
import tempfile

import audio
import build_text
import scenes_pov as S
import story
import world as W
from camera import Camera
from povrender import render

HERE = os.path.dirname(os.path.abspath(__file__))
ROOT = os.path.normpath(os.path.join(HERE, "..", "..", "assets", "root"))
GFX = os.path.normpath(os.path.join(HERE, "..", "..", "assets", "graphics"))
FPS_RENDER = 15  # frames rendered per second of a video scene (each shown twice at 30 fps)
LETTERBOX = (0, 40, 320, 200)  # the rows of the camera frame a video scene keeps


def narration_seconds(dialog):
    total = 0.0
    for i, (speaker, text) in enumerate(story.DIALOGS[dialog]):
        if speaker.startswith("pause:"):
            total += int(speaker.split(":")[1]) + 1
        else:
            total += audio.duration(os.path.join(ROOT, "DIALOG", story.voice_name(dialog, i) + ".dat"))
    return total + 1.0


# One thread and bit-exact flags, so that the same input encodes to the same bytes.
ENCODER = ["-c:v", "mpeg1video", "-q:v", "5", "-g", "15", "-bf", "0", "-pix_fmt", "yuv420p",
           "-threads", "1", "-flags", "+bitexact", "-fflags", "+bitexact", "-f", "mpeg1video"]


def encode(frames_dir, rate, out, options=()):
    """options: encoder settings that override ENCODER's (later ones win)."""
    os.makedirs(os.path.dirname(out), exist_ok=True)
    subprocess.run(["ffmpeg", "-y", "-loglevel", "error", "-framerate", str(rate),
                    "-i", os.path.join(frames_dir, "f%04d.png"), "-r", "30"] + ENCODER[:-2] +
                   list(options) + ENCODER[-2:] + [out], check=True)


def picture_size(path):
    out = subprocess.run(["ffprobe", "-v", "error", "-select_streams", "v", "-show_entries",
                          "stream=width,height", "-of", "csv=p=0", path],
                         check=True, capture_output=True, text=True).stdout
    w, h = out.strip().split(",")
    return int(w), int(h)


def letterbox(path):
    """Re-encodes a 320 x 240 stream from its middle 160 rows, every frame kept."""
    if picture_size(path) == (LETTERBOX[2] - LETTERBOX[0], LETTERBOX[3] - LETTERBOX[1]):
        print("%s: already letterboxed" % path)
        return
    x0, y0, x1, y1 = LETTERBOX
    tmp = path + ".tmp"
    subprocess.run(["ffmpeg", "-y", "-loglevel", "error", "-f", "mpegvideo", "-i", path,
                    "-vf", "crop=%d:%d:%d:%d" % (x1 - x0, y1 - y0, x0, y0), "-r", "30",
                    "-fps_mode", "passthrough"] + ENCODER + [tmp], check=True)
    os.replace(tmp, path)
    print("%s: re-encoded from rows %d-%d" % (path, y0, y1 - 1))


def frames(job, count, rate, out, crop=None):
    tmp = tempfile.mkdtemp(prefix="k2vid")
    try:
        for i in range(count):
            cam, body = job(i / max(1, count - 1), i)
            img = render(cam, body, quality="+A0.3")
            if crop:
                img = img.crop(crop)
            img.save(os.path.join(tmp, "f%04d.png" % i))
        encode(tmp, rate, out)
    finally:
        shutil.rmtree(tmp)


def intro_job(t, i):
    z = -40 + 45 * t
    cam = Camera((0.0, 3.0 + 1.5 * math.sin(t * 2.0), z), (2.0 * t, 2.5, z + 30))
    return cam, S.DUSK_SKY + S.sea(-0.6, phase=t * 6) + \
        "sphere { <4,-6,70>, 14 scale <2,1,1> texture { Stone } }\n" + S.lighthouse(8.0, 66.0, 12.0, 0.0, 1.2)


def stairs_job(t, i):
    """Climbing the tower: looking up the open well of the spiral stair (step k stands at
    k x 18 degrees, k x 0.18 m up) while a lantern climbs the steps ahead."""
    yaw = math.radians(30 + 120 * t)
    y = 0.3 + 1.5 * t
    cam = Camera((0.0, y, 0.0), (1.2 * math.cos(yaw), y + 6.0, 1.2 * math.sin(yaw)))
    steps = "".join(
        "box { <0.55,-0.09,-0.3>, <2.4,0.0,0.3> rotate y*%g translate <0,%g,0> texture { Stone } }\n"
        % (k * 18, k * 0.18) for k in range(80))
    la = math.radians((1.0 + 8.0 * t - 0.2) / 0.18 * 18)
    lamp = (1.5 * math.cos(la), 1.0 + 8.0 * t, 1.5 * math.sin(la))
    body = r"""
background { rgb 0 }
difference { cylinder { <0,-1,0>, <0,18,0>, 2.6 } cylinder { <0,-2,0>, <0,19,0>, 2.4 } texture { Whitewash } }
%s
sphere { <%g,%g,%g>, 0.06 pigment { rgb <1,0.85,0.5> } finish { ambient 1 diffuse 0 } no_shadow }
light_source { <%g, %g, %g> color rgb <1,0.78,0.5>*1.6 fade_distance 1.5 fade_power 1 }
light_source { <0, 16, 0> color rgb <0.35,0.4,0.6>*0.9 }
light_source { <0, %g, 0> color rgb <0.9,0.7,0.5>*0.7 fade_distance 3 fade_power 1 }
disc { <0,17.9,0>, y, 2.4 pigment { rgb <0.5,0.6,0.9> } finish { ambient 1 diffuse 0 } }
""" % (steps, lamp[0], lamp[1], lamp[2], lamp[0], lamp[1], lamp[2], y + 0.5)
    return cam, body


def ending_job(t, i):
    cam = Camera((-6.0 + 3 * t, 3.0, -22.0), (1.0, 9.0, 20.0))
    a = t * 540.0
    beam = r"""
cone { <0,0,0>, 0.3, <0,0,60>, 6 pigment { rgbt <1,0.9,0.6,0.75> } finish { ambient 1 diffuse 0 } no_shadow
  rotate y*%g translate <1.5,15.2,22> }
""" % a
    ship = "sphere { <%g,0.4,%g>, 0.25 pigment { rgb <1,0.8,0.5> } finish { ambient 1 diffuse 0 } }\n" % (
        -30 + 22 * t, 30 - 10 * t)
    body = S.NIGHT_SKY + S.sea(-1.0, phase=t * 5, colour="<0.05,0.08,0.14>") + r"""
sphere { <1.5,-8,22>, 10 scale <1.6,1,1> texture { Stone } }
light_source { <-20, 30, -20> color rgb <0.3,0.35,0.55>*0.8 }
""" + S.lighthouse(1.5, 22.0, 14.0, 1.0, 1.6) + beam + ship
    return cam, body


def waves_job(t, i):
    return W.CAMERAS[W.JETTY], S.jetty("base", phase=i / 30.0)


# The jetty's waves fade into the still background over this many pixels at the edges
# of the animation that lie inside the picture (right and bottom), and are encoded
# finer than the video scenes: the loop then meets the background without a seam.
WAVES_FEATHER = 24
WAVES_ENCODER = ["-q:v", "2"]


def waves(out):
    """The looping waves: each frame rendered as the background is (same quality), then
    blended into the committed background towards the edges that meet it."""
    _, x, y, w, h, count, _ = build_text.ANIMS[1]
    from PIL import Image
    import numpy as np
    back = np.asarray(Image.open(os.path.join(GFX, "back_%05u.png" % W.JETTY)).convert("RGB")
                      .crop((x, y, x + w, y + h))).astype(np.float64)
    xs = np.arange(w)[None, :]
    ys = np.arange(h)[:, None]
    inside = np.minimum(w - 1 - xs if x + w < 320 else w, h - 1 - ys if y + h < 240 else h)
    weight = np.clip(inside / float(WAVES_FEATHER), 0.0, 1.0)[..., None]
    tmp = tempfile.mkdtemp(prefix="k2vid")
    try:
        for i in range(count):
            cam, body = waves_job(i / max(1, count - 1), i)
            img = np.asarray(render(cam, body).crop((x, y, x + w, y + h))).astype(np.float64)
            mixed = back * (1.0 - weight) + img * weight
            Image.fromarray(np.round(mixed).astype(np.uint8)).save(os.path.join(tmp, "f%04d.png" % i))
        encode(tmp, 30, out, WAVES_ENCODER)
    finally:
        shutil.rmtree(tmp)


def lamp_job(t, i):
    return W.CAMERAS[W.LAMP_ROOM], S.lamp_room("full", lit=min(1.0, t * 1.3))


def main(args):
    data = os.path.join(ROOT, "DATA")
    anim = os.path.join(ROOT, "GFX", "QVGA", "ANIMATION")
    scenes = {"intro": W.INTRO, "stairs": W.STAIRS, "ending": W.ENDING}
    if args and args[0] == "letterbox":
        for name in args[1:] or ["intro", "stairs", "ending"]:
            letterbox(os.path.join(data, "%05u.krv" % scenes[name]))
        return
    what = args or ["intro", "stairs", "ending", "waves", "lamp"]
    if "intro" in what:
        n = int(narration_seconds(900) * FPS_RENDER)
        frames(intro_job, n, FPS_RENDER, os.path.join(data, "%05u.krv" % W.INTRO), LETTERBOX)
    if "stairs" in what:
        n = int(narration_seconds(4501) * FPS_RENDER)
        frames(stairs_job, n, FPS_RENDER, os.path.join(data, "%05u.krv" % W.STAIRS), LETTERBOX)
    if "ending" in what:
        n = int(narration_seconds(8001) * FPS_RENDER)
        frames(ending_job, n, FPS_RENDER, os.path.join(data, "%05u.krv" % W.ENDING), LETTERBOX)
    if "waves" in what:
        waves(os.path.join(anim, "001.krv"))
    if "lamp" in what:
        _, x, y, w, h, count, _ = build_text.ANIMS[2]
        frames(lamp_job, count, 30, os.path.join(anim, "002.krv"), (x, y, x + w, y + h))


if __name__ == "__main__":
    main(sys.argv[1:])
