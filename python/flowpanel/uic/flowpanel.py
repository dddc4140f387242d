# SPDX-License-Identifier: MIT
# A PyQt6.uic widget plugin: forms from Qt Designer name the container flow::FlowWidget (and
# its enum values flow::FlowLayout::...), which the flowpanel module provides.
pluginType = MODULE  # noqa: F821  (set by PyQt6.uic when it runs the plugin)


def moduleInformation():
    return "flowpanel", ("flow.FlowWidget", "flow.FlowView", "flow")
