# SPDX-License-Identifier: MIT
"""Shared helpers of the flowpanel tests: plain widgets of a given size, as the C++ program
qtflow_places makes them, and its places for the same settings."""
import os
import subprocess

import pytest
from PyQt6.QtCore import QRect
from PyQt6.QtWidgets import QWidget

import flowpanel

L = flowpanel.FlowLayout


def item_shape(shape):
    """(width, height[, rule[, stretch]]) -> the C++ program's WIDTHxHEIGHT:RULE:STRETCH."""
    width, height, rule, stretch = tuple(shape) + (L.WrapRule.WrapAuto, 0)[len(shape) - 2:]
    return width, height, L.WrapRule(rule), stretch


def cpp_places(width, height, settings, items):
    """Where the C++ layout places the items: [(x, y, w, h)...]."""
    args = [
        os.environ["FLOW_PLACES"], str(width), str(height),
        str(settings["style"].value), str(settings["justify"].value),
        str(settings["rowAlignment"].value), str(settings["rowDistribution"].value),
        str(settings["controlGap"]), str(settings["rowGap"]), str(settings["maxPerRow"]),
        str(int(settings["balancedRows"])), str(int(settings["autoWrap"])),
    ]
    for shape in items:
        w, h, rule, stretch = item_shape(shape)
        args.append(f"{w}x{h}:{rule.value}:{stretch}")
    out = subprocess.run(args, check=True, capture_output=True, text=True).stdout
    return [tuple(int(v) for v in line.split()) for line in out.splitlines()]


SETTERS = {
    "style": "setFlowStyle", "justify": "setJustify", "rowAlignment": "setRowAlignment",
    "rowDistribution": "setRowDistribution", "controlGap": "setControlGap",
    "rowGap": "setRowGap", "maxPerRow": "setMaxPerRow", "balancedRows": "setBalancedRows",
    "autoWrap": "setAutoWrap", "lastRow": "setLastRow",
}


def apply_settings(obj, settings):
    """The settings (as cpp_places takes them) on a FlowLayout, FlowWidget or FlowView."""
    for name, value in settings.items():
        getattr(obj, SETTERS[name])(value)


def python_places(width, height, settings, items):
    """Where the layout places the same items when built and set from Python."""
    container = QWidget()
    layout = flowpanel.FlowLayout(container)
    layout.setContentsMargins(0, 0, 0, 0)
    apply_settings(layout, settings)
    widgets = []
    for shape in items:
        w, h, rule, stretch = item_shape(shape)
        widget = QWidget(container)
        widget.setMinimumSize(w, h)
        widget.setMaximumSize(w + 40 if stretch else w, h)
        layout.addWidget(widget)
        assert layout.setWrapAfter(widget, rule)
        assert layout.setStretchFactor(widget, stretch)
        widgets.append(widget)
    layout.setGeometry(QRect(0, 0, width, height))
    places = [(g.x(), g.y(), g.width(), g.height()) for g in (w.geometry() for w in widgets)]
    container.deleteLater()
    return places


@pytest.fixture
def defaults():
    return {
        "style": L.Style.LeftRightTopBottom,
        "justify": L.Justify.JustifyStart,
        "rowAlignment": L.RowAlignment.RowTop,
        "rowDistribution": L.RowDistribution.RowsStart,
        "controlGap": 4,
        "rowGap": 4,
        "maxPerRow": 0,
        "balancedRows": False,
        "autoWrap": True,
    }
