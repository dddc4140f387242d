# SPDX-License-Identifier: MIT
"""The flow layout for PyQt6: FlowLayout, a QLayout that places its items one after another,
wrapping into rows (or columns); FlowWidget, a container whose children flow in the order they
are created (forms from Qt Designer included); and FlowView, a QAbstractItemView that flows the
rows of a model the same way, with FlowItemRole for the roles it asks per item.

    from flowpanel import FlowLayout, FlowWidget, FlowView
"""
import os as _os

from PyQt6 import QtWidgets as _QtWidgets  # noqa: F401  (the wrapped classes derive from it)

from ._flowpanel import flow as _cpp

FlowLayout = _cpp.FlowLayout
FlowWidget = _cpp.FlowWidget
__all__ = ["FlowLayout", "FlowWidget"]
if hasattr(_cpp, "FlowView"):
    FlowView = _cpp.FlowView
    FlowItemRole = _cpp.FlowItemRole
    __all__ += ["FlowView", "FlowItemRole"]
__version__ = "@PROJECT_VERSION@"


def _close_enums():
    # SIP's enums take any int as a pseudo-member (Style(99)), which the C++ setters then refuse
    # with only a warning; a value outside the enum is a ValueError here, as for Python's enums.
    enums = [FlowItemRole] if "FlowItemRole" in __all__ else []
    for cls in (FlowLayout, FlowWidget, globals().get("FlowView")):
        enums += [e for e in vars(cls).values() if isinstance(e, type) and hasattr(e, "__members__")]
    for enum in enums:
        enum._missing_ = classmethod(lambda cls, value: None)


_close_enums()


# The C++ namespace, for PyQt6.uic: .ui files name the classes flow::FlowWidget and their enum
# values flow::FlowLayout::RowCenter.
from . import flow  # noqa: E402


def _register_uic_plugin():
    # PyQt6.uic finds the container through a widget plugin; the Debian package also installs it
    # into PyQt6's own folder, so that a form loads even before flowpanel is imported.
    try:
        from PyQt6.uic import widgetPluginPath
    except ImportError:
        return
    here = _os.path.join(_os.path.dirname(__file__), "uic")
    if here not in widgetPluginPath:
        widgetPluginPath.append(here)


_register_uic_plugin()
