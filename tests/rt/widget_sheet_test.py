"""The toolkit's review sheet (every icon at four sizes, every widget state) drawn by
the host equals the reviewed picture kept in the tree. Any changed pixel fails until a
person has looked at the new sheet and put it in place of the old one."""
import atexit
import os
import shutil
import subprocess
import sys
import tempfile

sys.path.insert(0, os.path.join(os.environ["VESK_SOURCE"], "tests", "qemu"))
from qemu import differing_pixels, read_png  # noqa: E402

tool = os.path.join(os.environ["VESK_BUILD"], "widget_sheet")
if not os.access(tool, os.X_OK):
    sys.exit(f"{tool} is missing: run scripts/build.sh")
reviewed = os.path.join(os.environ["VESK_SOURCE"], "tests", "rt", "widget_sheet.png")

scratch = tempfile.mkdtemp(prefix="vesk-sheet-")
atexit.register(shutil.rmtree, scratch, ignore_errors=True)
fresh = os.path.join(scratch, "widget_sheet.png")
subprocess.run([tool, fresh], check=True)
bad = differing_pixels(read_png(fresh), read_png(reviewed))
assert not bad, (f"the widget sheet changed at {bad}: look at {fresh}; when it is right, "
                 f"copy it over {reviewed}")
print("widget sheet as reviewed")
