# SPDX-License-Identifier: MIT
"""The Python example (examples/python/tag_cloud.py) in its checking mode."""
import os
import subprocess
import sys

EXAMPLE = os.path.join(os.path.dirname(__file__), "..", "..", "examples", "python", "tag_cloud.py")


def test_tag_cloud_places_every_tag_apart(tmp_path):
    shots = os.environ.get("FLOW_SCREENSHOT_DIR") or str(tmp_path)
    os.makedirs(shots, exist_ok=True)
    picture = os.path.join(shots, "tag_cloud.png")
    run = subprocess.run([sys.executable, EXAMPLE, "--check", picture],
                         capture_output=True, text=True, timeout=60)
    assert run.returncode == 0, run.stderr
    assert os.path.getsize(picture) > 0
