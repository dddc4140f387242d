#!/usr/bin/env bash
# Qt Designer's order of a flow container's children is the flow's. Drives the real Designer on
# a private virtual X server with the pointer: drops widgets of six kinds from the widget box at
# different places of an empty FlowWidget, saves the form, drags the child shown first inside
# the container to its end, saves again. Each time the .ui file's children must be in the order
# the form shows them (row by row from the top, left to right, read off a screenshot: each kind
# is told by its size there), and the drag must change that order.
#   scripts/designer-order.sh [SHOTS]   (Designer finds the plugin in Qt's folder or
#                                        QT_PLUGIN_PATH; screenshots into SHOTS)
# Exit status 77 without Designer, Xvfb, xdotool or ImageMagick, 1 when a check fails.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
shots=${1:-}
fail() {
  echo "designer-order: $*" >&2
  [ -n "$shots" ] && [ -n "${DISPLAY:-}" ] && import -window root "$shots/designer-order-failed.png" 2>/dev/null
  exit 1
}
designer=$(command -v designer 2>/dev/null || echo /usr/lib/qt6/bin/designer)
for tool in "$designer" Xvfb xdotool import convert python3; do
  command -v "$tool" >/dev/null || { echo "designer-order: no $tool, skipped"; exit 77; }
done
[ -z "$shots" ] || mkdir -p "$shots"

. "$root/scripts/x11-session.sh"
x11_session 1280x800x24
form=$runtime/flow_order.ui
# A container of its own colour, which the screenshots find.
cat >"$form" <<'EOF'
<?xml version="1.0" encoding="UTF-8"?>
<ui version="4.0">
 <class>Form</class>
 <widget class="QWidget" name="Form">
  <property name="geometry"><rect><x>0</x><y>0</y><width>470</width><height>300</height></rect></property>
  <property name="windowTitle"><string>Flow order</string></property>
  <widget class="flow::FlowWidget" name="flow">
   <property name="geometry"><rect><x>10</x><y>10</y><width>440</width><height>200</height></rect></property>
   <property name="styleSheet"><string>flow--FlowWidget { background: #ff00ff; }</string></property>
  </widget>
 </widget>
 <customwidgets>
  <customwidget>
   <class>flow::FlowWidget</class>
   <extends>QWidget</extends>
   <header>qtflow/flowwidget.h</header>
   <container>1</container>
  </customwidget>
 </customwidgets>
</ui>
EOF
export XDG_CONFIG_HOME=$runtime/config XDG_RUNTIME_DIR=$runtime QT_DEBUG_PLUGINS=1
"$designer" "$form" >"$runtime/designer.log" 2>&1 &
pid=$!
window=$(x11_wait_window "Qt Designer" 60) || fail "Designer's window did not appear: $(tail -5 "$runtime/designer.log")"
grep -q 'libflowpanel-designer.so" loaded library' "$runtime/designer.log" || fail "Designer did not load libflowpanel-designer.so"
xdotool windowsize "$window" 1280 800 windowmove "$window" 0 0
sleep 2

# The widgets on the screen: "measure" prints the container's rectangle (x y w h) and then one
# line "x y w h" per child inside it, in the order shown; the children are the opaque shapes on
# its colour, each kind of its own size.
measure() {
  import -window root "$runtime/screen.png"
  convert "$runtime/screen.png" -depth 8 rgb:"$runtime/screen.rgb"
  python3 - "$runtime/screen.rgb" 1280 800 <<'EOF'
import sys
data, width, height = open(sys.argv[1], "rb").read(), int(sys.argv[2]), int(sys.argv[3])
def magenta(x, y):
    i = 3 * (y * width + x)
    return data[i] == 255 and data[i + 1] == 0 and data[i + 2] == 255
xs = [x for y in range(0, height, 4) for x in range(0, width, 4) if magenta(x, y)]
ys = [y for y in range(0, height, 4) for x in range(0, width, 4) if magenta(x, y)]
if not xs:
    sys.exit("no container on the screen")
# The container's rectangle: the magenta around its top left and bottom right.
x0, y0, x1, y1 = min(xs), min(ys), max(xs), max(ys)
while x0 > 0 and magenta(x0 - 1, y0 + 1): x0 -= 1
while y0 > 0 and magenta(x0 + 1, y0 - 1): y0 -= 1
while x1 + 1 < width and magenta(x1 + 1, y1 - 1): x1 += 1
while y1 + 1 < height and magenta(x1 - 1, y1 + 1): y1 += 1
print(x0, y0, x1 - x0 + 1, y1 - y0 + 1)
seen = set()
shapes = []
for y in range(y0, y1 + 1):
    for x in range(x0, x1 + 1):
        if (x, y) in seen or magenta(x, y):
            continue
        stack, box = [(x, y)], [x, y, x, y]
        seen.add((x, y))
        while stack:
            px, py = stack.pop()
            box = [min(box[0], px), min(box[1], py), max(box[2], px), max(box[3], py)]
            for q in ((px + 1, py), (px - 1, py), (px, py + 1), (px, py - 1)):
                if x0 <= q[0] <= x1 and y0 <= q[1] <= y1 and q not in seen and not magenta(*q):
                    seen.add(q)
                    stack.append(q)
        if box[2] - box[0] >= 8 and box[3] - box[1] >= 8:
            shapes.append((box[0], box[1], box[2] - box[0] + 1, box[3] - box[1] + 1))
# Row by row: shapes whose middles are within a row's height of each other share a row.
shapes.sort(key=lambda s: (s[1] + s[3] / 2, s[0]))
rows = []
for s in shapes:
    if rows and abs((s[1] + s[3] / 2) - rows[-1][0]) < min(s[3], rows[-1][1]) / 2:
        rows[-1][2].append(s)
    else:
        rows.append([s[1] + s[3] / 2, s[3], [s]])
for _, _, row in rows:
    for s in sorted(row):
        print(*s)
EOF
}

# A left-button drag in steps, as a hand makes it.
drag() {
  local i
  xdotool mousemove "$1" "$2"
  sleep 0.3
  xdotool mousedown 1
  sleep 0.3
  for i in 1 2 3 4 5 6 7 8; do
    xdotool mousemove $(($1 + ($3 - $1) * i / 8)) $(($2 + ($4 - $2) * i / 8))
    sleep 0.1
  done
  sleep 0.3
  xdotool mouseup 1
  sleep 0.8
}

# The form chosen (a click on its free part below the container), so that no child's
# selection handles lie over the container.
deselect() {
  xdotool mousemove $((bx + 20)) $((by + bh + 40)) click 1
  sleep 0.5
}

read -r bx by bw bh < <(measure | head -n 1) || fail "the container is not on the screen"
[ "$bw" -gt 300 ] && [ "$bh" -gt 150 ] || fail "the container is $bw x $bh on the screen"

# The widget box's filter (at the top of its dock) shows the kind alone, first in its list.
declare -A size_of=()
kinds=()
drop() {
  local name=$1 class=$2 x=$3 y=$4 before after size
  before=$(measure | tail -n +2 | awk '{print $3 "x" $4}' | sort)
  xdotool mousemove 128 91 click 1 key ctrl+a
  xdotool type --delay 20 "$name"
  sleep 0.8
  drag 58 135 $((bx + x)) $((by + y))
  deselect
  after=$(measure | tail -n +2 | awk '{print $3 "x" $4}' | sort)
  size=$(comm -13 <(echo "$before") <(echo "$after"))
  [ "$(echo "$size" | grep -c x)" = 1 ] ||
    fail "the $name let go at $x,$y inside the container did not show as one new shape of its own size (before: $before; after: $after)"
  size_of[$size]=$class
  kinds+=("$class")
}

# The order shown, by kind, and the order of the saved form's children.
shown() {
  local line
  measure | tail -n +2 | while read -r _ _ w h; do echo "${size_of[${w}x${h}]:-?}"; done | tr '\n' ' '
}
saved() {
  xdotool key ctrl+s
  sleep 1.5
  python3 - "$form" <<'EOF'
import sys, xml.etree.ElementTree as ET
flow = ET.parse(sys.argv[1]).getroot().find(".//widget[@name='flow']")
print(" ".join(w.get("class") for w in flow.findall("widget")), end=" ")
EOF
}

# Let go at the start, at the end, between others and below them.
drop "Push Button" QPushButton 120 10
drop "Line Edit" QLineEdit 4 4
drop "Spin Box" QSpinBox 420 180
drop "Combo Box" QComboBox 60 6
drop "Tool Button" QToolButton 4 4
drop "Time Edit" QTimeEdit 200 60
[ -z "$shots" ] || import -window root "$shots/designer-order-dropped.png"
order=$(shown)
file=$(saved)
echo "designer-order: dropped ${kinds[*]}; shown $order; saved $file"
[ "$order" != "${kinds[*]} " ] || fail "the drops did not land at different places of the flow: shown in the order made"
[ "$file" = "$order" ] || fail "the saved form's children are $file, the form shows $order"

# The child shown first dragged inside the container past the last of the last row.
read -r x y w h < <(measure | sed -n 2p)
read -r lx ly lw lh < <(measure | tail -n 1)
drag $((x + w / 2)) $((y + h / 2)) $((lx + lw + 12)) $((ly + lh / 2))
deselect
[ -z "$shots" ] || import -window root "$shots/designer-order-dragged.png"
read -r nx ny _ _ < <(measure | head -n 1)
[ "$nx $ny" = "$bx $by" ] || fail "Designer dragged the whole container (from $bx,$by to $nx,$ny), not its child"
dragged=$(shown)
file=$(saved)
echo "designer-order: after the drag shown $dragged; saved $file"
[ "$dragged" != "$order" ] || fail "the drag inside the container changed nothing"
first=${order%% *}
[ "$dragged" = "${order#* }$first " ] || fail "the dragged $first did not go to the end: shown $dragged"
[ "$file" = "$dragged" ] || fail "after the drag the saved form's children are $file, the form shows $dragged"
echo "designer-order: passed"
