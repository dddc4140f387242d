#!/usr/bin/env python3
# SPDX-License-Identifier: MIT
"""A tag cloud on the flow layout: tags sized by their weight flow in centred rows that wrap
with the window; type a tag and press Enter to add it, click one to remove it.

    python3 tag_cloud.py                 shows the window
    python3 tag_cloud.py --check [PNG]   lays it out at two widths, checks that every tag is
                                         inside the cloud and that none overlap (exit status 1
                                         otherwise), and saves a picture
"""
import sys

from PyQt6.QtCore import Qt
from PyQt6.QtWidgets import (QApplication, QLineEdit, QPushButton, QScrollArea, QVBoxLayout,
                             QWidget)

from flowpanel import FlowLayout, FlowWidget

TAGS = {
    "Qt": 9, "C++": 8, "Python": 9, "layout": 7, "flow": 8, "widgets": 6, "Designer": 5,
    "PyQt6": 7, "wrap": 4, "rows": 5, "columns": 4, "justify": 3, "stretch": 3, "gaps": 2,
    "SIP": 3, "CMake": 5, "pkg-config": 2, "Debian": 4, "scroll": 2, "style sheets": 3,
}


class TagCloud(QWidget):
    def __init__(self, tags):
        super().__init__()
        self.setWindowTitle("Tag cloud")
        self.cloud = FlowWidget(justify=FlowLayout.Justify.JustifyCenter,
                                rowAlignment=FlowLayout.RowAlignment.RowCenter,
                                controlGap=6, rowGap=4)
        scroll = QScrollArea()
        scroll.setWidgetResizable(True)
        scroll.setWidget(self.cloud)
        self.entry = QLineEdit(placeholderText="New tag, then Enter")
        self.entry.returnPressed.connect(self.add_typed)
        column = QVBoxLayout(self)
        column.addWidget(self.entry)
        column.addWidget(scroll)
        for name, weight in tags.items():
            self.add(name, weight)

    def add(self, name, weight=3):
        tag = QPushButton(name, self.cloud)
        tag.setFlat(True)
        tag.setCursor(Qt.CursorShape.PointingHandCursor)
        tag.setStyleSheet(f"font-size: {9 + 2 * weight}pt; padding: 2px 6px;")
        tag.setToolTip("Click to remove")
        tag.clicked.connect(tag.deleteLater)
        tag.show()
        return tag

    def add_typed(self):
        name = self.entry.text().strip()
        if name:
            self.add(name)
        self.entry.clear()

    def tags(self):
        return self.cloud.findChildren(QPushButton)


def check(window, picture):
    app = QApplication.instance()
    faults = []
    for width in (420, 260):
        window.resize(width, 360)
        app.processEvents()
        window.cloud.flowLayout().activate()
        area = window.cloud.contentsRect()
        boxes = [t.geometry() for t in window.tags()]
        for i, box in enumerate(boxes):
            if not area.contains(box):
                faults.append(f"width {width}: tag {i} at {box} is outside {area}")
            for other in boxes[i + 1:]:
                if box.intersects(other):
                    faults.append(f"width {width}: tags at {box} and {other} overlap")
        if width == 420 and picture:
            window.grab().save(picture)
    for fault in faults:
        print("tag_cloud:", fault, file=sys.stderr)
    return 1 if faults else 0


def main(argv):
    app = QApplication(argv)
    window = TagCloud(TAGS)
    window.resize(420, 360)
    window.show()
    if "--check" in argv:
        i = argv.index("--check")
        picture = argv[i + 1] if len(argv) > i + 1 else None
        return check(window, picture)
    return app.exec()


if __name__ == "__main__":
    sys.exit(main(sys.argv))
