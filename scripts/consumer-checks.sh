# Checks of the outside example programs, sourced by scripts/test-package.sh and
# scripts/test-deb.sh (both define fail):
#   check_consumer DIR [SHOTS]   runs plain_flow, flow_form --check and ui_form built in DIR
#   check_python                 imports flowpanel and runs the tag cloud's check
# The environment says where the libraries, the Designer plugin and the Python package are
# when they are not where the system looks (LD_LIBRARY_PATH, QT_PLUGIN_PATH, PYTHONPATH).

check_consumer() {
  local dir=$1 shots=${2:-}
  "$dir/plain_flow" >"$dir/plain.txt" || fail "plain_flow in $dir failed"
  grep -qx '4 0 25' "$dir/plain.txt" || fail "plain_flow placed the fifth box elsewhere: $(cat "$dir/plain.txt")"
  QT_QPA_PLATFORM=offscreen "$dir/flow_form" --check ${shots:+--shots "$shots"} ||
    fail "flow_form --check in $dir failed"
  QT_QPA_PLATFORM=offscreen "$dir/ui_form" >"$dir/ui.txt" || fail "ui_form in $dir failed"
  echo "test: $dir: $(cat "$dir/ui.txt")"
}

check_python() {
  local python=${FLOW_PYTHON:-/usr/bin/python3}
  QT_QPA_PLATFORM=offscreen "$python" -c '
import importlib.metadata as m, flowpanel
meta = m.metadata("flowpanel")
assert meta["Version"] == flowpanel.__version__ and meta["License"] == "MIT", dict(meta)
print("flowpanel", flowpanel.__version__, "(" + meta["License"] + ") from", flowpanel.__file__)' ||
    fail "import flowpanel failed, or its metadata does not match"
  QT_QPA_PLATFORM=offscreen "$python" "$root/examples/python/tag_cloud.py" --check ||
    fail "the tag cloud's check failed"
}
