# SPDX-License-Identifier: MIT
"""The C++ namespace flow as .ui files from Qt Designer name its contents: the container
flow::FlowWidget and the enum values flow::FlowLayout::WrapForce, unscoped (PyQt6.uic looks
them up here)."""
from types import SimpleNamespace as _Namespace

from ._flowpanel import flow as _cpp

FlowWidget = _cpp.FlowWidget
if hasattr(_cpp, "FlowView"):
    FlowView = _cpp.FlowView


def _unscoped(cls):
    members = {"__wrapped__": cls}
    for enum in vars(cls).values():
        if isinstance(enum, type) and hasattr(enum, "__members__"):
            members.update(enum.__members__)
    return _Namespace(**members)


FlowLayout = _unscoped(_cpp.FlowLayout)
