"""Running POV-Ray on a scene body with one of the world's cameras."""

import os
import subprocess
import tempfile

from PIL import Image

import scenes_pov

HERE = os.path.dirname(os.path.abspath(__file__))
POV_DIR = os.path.join(HERE, "pov")


def write_pov(name, camera, body):
    """Write the .pov file kept beside the tools (so the scene can be re-rendered)."""
    os.makedirs(POV_DIR, exist_ok=True)
    path = os.path.join(POV_DIR, name + ".pov")
    with open(path, "w") as f:
        f.write(scenes_pov.COMMON)
        f.write(camera.pov())
        f.write(body)
    return path


def render(camera, body, width=320, height=240, keep=None, quality="+A0.2 +AM2 +R2"):
    """Render and return a PIL RGB image.  keep: name under tools/world/pov/ to keep the file."""
    if keep:
        pov = write_pov(keep, camera, body)
        tmpdir = None
    else:
        tmpdir = tempfile.mkdtemp(prefix="k2pov")
        pov = os.path.join(tmpdir, "scene.pov")
        with open(pov, "w") as f:
            f.write(scenes_pov.COMMON)
            f.write(camera.pov())
            f.write(body)
    out = tempfile.mktemp(prefix="k2pov", suffix=".png")
    cmd = ["povray", "+I" + pov, "+O" + out, "+W%d" % width, "+H%d" % height, "-D", "-V",
           "+FN", "-GA"] + quality.split()
    subprocess.run(cmd, check=True, stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
    img = Image.open(out).convert("RGB")
    img.load()
    os.remove(out)
    if tmpdir:
        os.remove(pov)
        os.rmdir(tmpdir)
    return img
