# SPDX-License-Identifier: MIT
"""A form from Qt Designer with the container, loaded with PyQt6.uic: the same form and places
as the C++ tests' (tests/qtflow/forms/flow_form.ui); every property Designer writes; a Python
that never imported flowpanel."""
import os
import subprocess
import sys

import pytest
from PyQt6.QtCore import QRect, QSize

import flowpanel

uic = pytest.importorskip("PyQt6.uic", reason="no PyQt6.uic (Debian: pyqt6-dev-tools)")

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


# Designer has no editor for these types and writes no value of them into a form.
NOT_IN_FORMS = {"QPen", "QEasingCurve"}


def form_value(prop, default):
    """A value other than the default of a designable property: (the .ui element, the value)."""
    kind = prop.typeName()
    if prop.isEnumType():
        enum = prop.enumerator()
        key = next(enum.key(k) for k in range(enum.keyCount()) if enum.value(k) != default.value)
        return f"<enum>{enum.scope()}::{key}</enum>", getattr(type(default), key)
    if kind == "int":
        return f"<number>{default + 2}</number>", default + 2
    if kind == "bool":
        return f"<bool>{'false' if default else 'true'}</bool>", not default
    if kind == "QSize":
        return "<size><width>31</width><height>17</height></size>", QSize(31, 17)
    raise AssertionError(f"no form value for the property {prop.name()} of type {kind}")


def test_form_sets_every_designable_property(qapp, qtbot, tmp_path):
    # As Designer writes them: every property the container shows in its editor, changed.
    blank = flowpanel.FlowWidget()
    meta = blank.metaObject()
    expected, lines = {}, []
    for i in range(meta.propertyOffset(), meta.propertyCount()):
        prop = meta.property(i)
        if not (prop.isDesignable() and prop.isWritable()) or prop.typeName() in NOT_IN_FORMS:
            continue
        element, expected[prop.name()] = form_value(prop, blank.property(prop.name()))
        lines.append(f'<property name="{prop.name()}">{element}</property>')
    assert {"maxRows", "separators", "dragReorder", "lastRow", "uniformCells",
            "animationDuration", "keyboardNavigation"} <= set(expected)
    form_file = tmp_path / "every_property.ui"
    form_file.write_text(FORM_WITH_PROPERTIES.format(properties="\n".join(lines)))
    form = uic.loadUi(str(form_file))
    qtbot.addWidget(form)
    got = {name: getattr(form.flow, name)() for name in expected}
    assert got == expected


FORM_WITH_PROPERTIES = """<?xml version="1.0" encoding="UTF-8"?>
<ui version="4.0">
 <class>Form</class>
 <widget class="QWidget" name="Form">
  <layout class="QVBoxLayout" name="column">
   <item>
    <widget class="flow::FlowWidget" name="flow">
{properties}
     <widget class="QPushButton" name="one"/>
    </widget>
   </item>
  </layout>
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
"""

FRESH_PYTHON = r"""
import site, sys
# The package's folder as the site folder it is installed in (dist-packages, site-packages).
site.addsitedir(sys.argv[2])
assert "PyQt6" not in sys.modules and "flowpanel" not in sys.modules, "imported at start-up"
from PyQt6 import uic
from PyQt6.QtWidgets import QApplication
app = QApplication([])
assert "flowpanel" not in sys.modules
form = uic.loadUi(sys.argv[1])
print(type(form.flow).__module__, type(form.flow).__name__, form.flow.controlGap(),
      form.flow.flowStyle().name)
"""


def test_form_loads_in_a_python_that_never_imported_flowpanel():
    package_dir = os.path.dirname(os.path.dirname(flowpanel.__file__))
    env = dict(os.environ)
    env["PYTHONPATH"] = os.pathsep.join(
        p for p in env.get("PYTHONPATH", "").split(os.pathsep) if p and
        os.path.abspath(p) != os.path.abspath(package_dir))
    run = subprocess.run([sys.executable, "-c", FRESH_PYTHON, FORM, package_dir], env=env,
                         capture_output=True, text=True, timeout=60)
    assert run.returncode == 0, run.stderr
    assert run.stdout.split() == ["flowpanel._flowpanel", "FlowWidget", "5",
                                  "RightLeftTopBottom"]
