#!/usr/bin/env bash
# Opens a form with the flow container in Qt Designer on a private virtual X server, checks that
# Designer loaded the FlowWidget plugin (from Qt's plugin folder or QT_PLUGIN_PATH) and
# saves a screenshot of the screen.
#   scripts/designer-shot.sh FORM.ui SHOT.png
# Exit status 1 when Designer is missing, does not start or does not load the plugin.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
form=$(realpath "$1")
shot=$2
fail() { echo "designer-shot: $*" >&2; exit 1; }
designer=$(command -v designer 2>/dev/null || echo /usr/lib/qt6/bin/designer)
[ -x "$designer" ] || fail "no Qt Designer (Debian: designer-qt6)"

. "$root/scripts/x11-session.sh"
x11_session 1280x800x24
log=$runtime/designer.log
# A settings file of its own, so that no earlier session's layout or dialogs come up.
export XDG_CONFIG_HOME=$runtime/config XDG_RUNTIME_DIR=$runtime QT_DEBUG_PLUGINS=1
"$designer" "$form" >"$log" 2>&1 &
pid=$!
window=$(x11_wait_window "Qt Designer" 60) || fail "Designer's window did not appear: $(tail -5 "$log")"
grep -q 'libflowpanel-designer.so" loaded library' "$log" ||
  fail "Designer did not load libflowpanel-designer.so: $(grep -i flowpanel "$log" | tail -3)"
if grep -q 'Cannot load library .*libflowpanel-designer' "$log"; then
  fail "Designer failed to load the plugin: $(grep 'Cannot load library .*libflowpanel' "$log")"
fi
xdotool windowsize "$window" 1280 800 windowmove "$window" 0 0
sleep 1
sleep 1
# The container chosen in the object inspector (its second row on this screen), so that the
# property editor shows the flow settings; a miss leaves the form chosen.
xdotool mousemove 846 150 click 1 2>/dev/null || true
sleep 1
# Its QWidget group folded, so that the flow settings show.
xdotool mousemove 779 427 click 1 2>/dev/null || true
sleep 2
mkdir -p "$(dirname "$shot")"
import -window root "$shot"
echo "designer-shot: Designer loaded the plugin; screenshot $shot"
