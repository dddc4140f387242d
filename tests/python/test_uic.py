# SPDX-License-Identifier: MIT
"""A form from Qt Designer with the container, loaded with PyQt6.uic: the same form and places
as the C++ tests' (tests/qtflow/forms/flow_form.ui)."""
import os

from PyQt6 import uic
from PyQt6.QtCore import QRect

import flowpanel

FORM = os.path.join(os.environ["FLOW_TEST_FORMS"], "flow_form.ui")


def test_form_with_the_container_loads(qapp, qtbot):
    form = uic.loadUi(FORM)
    qtbot.addWidget(form)
    box = form.flow
    assert isinstance(box, flowpanel.FlowWidget)
    assert box.flowStyle() == flowpanel.FlowLayout.Style.RightLeftTopBottom
    assert box.controlGap() == 5 and box.rowGap() == 3
    form.resize(240, 160)
    form.show()
    qtbot.waitExposed(form)
    qtbot.waitUntil(lambda: box.flowLayout().count() == 3, timeout=2000)
    box.flowLayout().activate()
    m = box.flowLayout().contentsMargins()
    right = box.width() - m.right()
    # As in C++: One alone (its flowWrapAfter forces a break), then Two and Three, which
    # stretches to its maximum of 120.
    assert box.width() == 240
    assert form.one.geometry() == QRect(right - 100, m.top(), 100, 30)
    assert form.two.geometry() == QRect(right - 80, m.top() + 33, 80, 30)
    assert form.three.geometry() == QRect(right - 80 - 5 - 120, m.top() + 33, 120, 24)
    shots = os.environ.get("FLOW_SCREENSHOT_DIR")
    if shots:
        os.makedirs(shots, exist_ok=True)
        form.grab().save(os.path.join(shots, "python_uic_form.png"))


def test_compiled_form_uses_the_container(qapp, tmp_path):
    # pyuic's generated code imports the container through the same plugin.
    import io
    code = io.StringIO()
    uic.compileUi(FORM, code)
    assert "flowpanel" in code.getvalue()
