# SPDX-License-Identifier: MIT
"""FlowLayout and FlowWidget from Python: the same places as the C++ layout, the settings as
methods and as Qt properties, the enums, the refusals, the signals."""
import pytest
from PyQt6.QtCore import QMetaMethod, QRect
from PyQt6.QtWidgets import QLabel, QWidget

import flowpanel
from conftest import cpp_places, python_places

L = flowpanel.FlowLayout
W = L.WrapRule

EIGHT = [(75, 25)] * 8
MIXED = [(40, 20), (75, 25), (30, 40), (60, 25, W.WrapForce), (50, 30), (20, 20), (90, 25)]

# name, area, changed settings, items
CASES = [
    ("classic", (302, 150), {}, EIGHT),
    ("narrow", (90, 300), {}, EIGHT),
    ("right to left", (302, 150), {"style": L.Style.RightLeftTopBottom}, EIGHT),
    ("bottom up", (302, 150), {"style": L.Style.LeftRightBottomTop}, MIXED),
    ("columns", (200, 100), {"style": L.Style.TopBottomLeftRight}, MIXED),
    ("columns from the right", (200, 100), {"style": L.Style.TopBottomRightLeft}, MIXED),
    ("centred rows", (200, 150), {"justify": L.Justify.JustifyCenter,
                                  "rowAlignment": L.RowAlignment.RowCenter}, MIXED),
    ("space between", (200, 150), {"justify": L.Justify.JustifySpaceBetween}, MIXED),
    ("space evenly, rows at the end", (200, 200),
     {"justify": L.Justify.JustifySpaceEvenly,
      "rowDistribution": L.RowDistribution.RowsEnd}, MIXED),
    ("rows spread", (200, 200), {"rowDistribution": L.RowDistribution.RowsSpaceBetween}, MIXED),
    ("gaps", (200, 150), {"controlGap": 10, "rowGap": 0}, MIXED),
    ("two a row", (302, 150), {"maxPerRow": 2}, EIGHT),
    ("balanced", (250, 150), {"balancedRows": True}, EIGHT[:5]),
    ("no wrapping", (100, 50), {"autoWrap": False}, EIGHT[:4]),
    ("wrap rules", (200, 150), {},
     [(50, 20, W.WrapForbid), (50, 20, W.WrapForbid), (50, 20), (50, 20, W.WrapAvoid),
      (50, 20), (50, 20, W.WrapForce), (50, 20)]),
    ("stretch", (200, 150), {},
     [(50, 20, W.WrapAuto, 1), (50, 20), (50, 20, W.WrapAuto, 2), (60, 20)]),
]


@pytest.mark.parametrize("name, area, changes, items", CASES, ids=[c[0] for c in CASES])
def test_places_as_the_cpp_layout(qapp, defaults, name, area, changes, items):
    settings = dict(defaults, **changes)
    expected = cpp_places(*area, settings, items)
    assert len(expected) == len(items)
    assert python_places(*area, settings, items) == expected


def test_classic_flow_places(qapp, defaults):
    # Eight 75x25 boxes in 302 with gaps of 4: three a row (four need 312).
    places = python_places(302, 150, defaults, EIGHT)
    assert places[2] == (2 * 79, 0, 75, 25)
    assert places[3] == (0, 29, 75, 25)
    assert places[7] == (79, 58, 75, 25)


# property, a value other than the default
SETTINGS = [
    ("flowStyle", L.Style.BottomTopRightLeft),
    ("rowAlignment", L.RowAlignment.RowBottom),
    ("justify", L.Justify.JustifySpaceAround),
    ("rowDistribution", L.RowDistribution.RowsCenter),
    ("controlGap", 9),
    ("rowGap", 11),
    ("maxPerRow", 3),
    ("balancedRows", True),
    ("autoWrap", False),
]


def setter(name):
    return "set" + name[0].upper() + name[1:]


@pytest.mark.parametrize("cls", [flowpanel.FlowLayout, flowpanel.FlowWidget])
@pytest.mark.parametrize("name, value", SETTINGS, ids=[s[0] for s in SETTINGS])
def test_settings_as_methods_and_properties(qapp, cls, name, value):
    obj = cls()
    getattr(obj, setter(name))(value)
    assert getattr(obj, name)() == value
    assert obj.property(name) == value

    other = cls()
    assert other.setProperty(name, value)
    assert getattr(other, name)() == value

    # Qt properties are keyword arguments of the constructor too.
    made = cls(**{name: value})
    assert getattr(made, name)() == value


def test_widget_settings_reach_its_layout(qapp):
    box = flowpanel.FlowWidget()
    box.setJustify(L.Justify.JustifyEnd)
    box.setControlGap(6)
    assert isinstance(box.flowLayout(), flowpanel.FlowLayout)
    assert box.layout() is box.flowLayout()
    assert box.flowLayout().justify() == L.Justify.JustifyEnd
    assert box.flowLayout().controlGap() == 6


def test_enums_are_scoped_python_enums():
    assert L.Style.TopBottomLeftRight.value == 4
    assert [m.name for m in L.WrapRule] == ["WrapAuto", "WrapForce", "WrapAvoid", "WrapForbid"]
    assert len(L.Justify) == 6 and len(L.RowDistribution) == 7 and len(L.RowAlignment) == 4
    assert [m.name for m in L.LastRow] == ["LastRowJustified", "LastRowAligned"]
    assert L.Style(7) == L.Style.BottomTopRightLeft
    # The scope .ui files use (flow::FlowLayout::WrapForce).
    assert flowpanel.flow.FlowLayout.WrapForce is W.WrapForce
    assert flowpanel.flow.FlowWidget is flowpanel.FlowWidget


def test_refusals_leave_the_layout_as_it_was(qapp, qtbot):
    box = flowpanel.FlowWidget()
    label = QLabel("in", box)
    stranger = QLabel("out")
    layout = box.flowLayout()
    layout.setMaxPerRow(2)
    layout.setMaxPerRow(-1)  # refused with a warning
    assert layout.maxPerRow() == 2
    assert not box.setWrapAfter(stranger, W.WrapForce)
    assert not box.setStretchFactor(label, 70000)
    assert not layout.setStretchFactor(stranger, 1)
    with pytest.raises(TypeError):
        layout.setJustify(3)  # an int is not a Justify
    qapp.processEvents()  # the label joins once it is whole
    assert box.setWrapAfter(label, W.WrapForce)
    assert box.wrapAfter(label) == W.WrapForce


def test_items_in_order_with_nested_layouts(qapp):
    layout = flowpanel.FlowLayout()
    first, last = QWidget(), QWidget()
    layout.addWidget(first)
    inner = flowpanel.FlowLayout()
    layout.addLayout(inner)
    layout.insertWidget(0, last)
    assert layout.count() == 3
    assert layout.itemAt(0).widget() is last
    assert layout.itemAt(1).widget() is first
    assert layout.itemAt(2).layout() is inner
    assert layout.itemAt(5) is None
    assert layout.setWrapAfter(inner, W.WrapForce)
    assert layout.wrapAfter(2) == W.WrapForce


def own_signals(cls):
    meta = cls.staticMetaObject
    return [meta.method(i) for i in range(meta.methodOffset(), meta.methodCount())
            if meta.method(i).methodType() == QMetaMethod.MethodType.Signal]


@pytest.mark.parametrize("cls", [flowpanel.FlowLayout, flowpanel.FlowWidget])
def test_signals_reach_python(qapp, qtbot, cls):
    obj = cls()
    # Every signal the class declares is a bound signal in Python.
    for method in own_signals(cls):
        name = bytes(method.name()).decode()
        assert hasattr(getattr(obj, name), "connect"), name
    # And the inherited ones are delivered.
    with qtbot.waitSignal(obj.objectNameChanged, timeout=1000) as blocker:
        obj.setObjectName("flow")
    assert blocker.args == ["flow"]


def test_widget_flows_its_children_when_shown(qapp, qtbot):
    box = flowpanel.FlowWidget()
    qtbot.addWidget(box)
    box.setControlGap(4)
    box.setRowGap(4)
    box.flowLayout().setContentsMargins(0, 0, 0, 0)
    children = []
    for i in range(5):
        child = QWidget(box)
        child.setFixedSize(75, 25)
        children.append(child)
    box.resize(250, 100)
    box.show()
    qtbot.waitExposed(box)
    qtbot.waitUntil(lambda: children[3].geometry().topLeft().y() == 29, timeout=2000)
    assert [(c.x(), c.y()) for c in children] == [(0, 0), (79, 0), (158, 0), (0, 29), (79, 29)]


def test_rows_and_the_flow_changed_signal(qapp, qtbot):
    container = QWidget()
    layout = flowpanel.FlowLayout(container)
    layout.setContentsMargins(0, 0, 0, 0)
    layout.setSpacing(4)
    boxes = []
    for _ in range(5):
        box = QWidget()
        box.setFixedSize(75, 25)
        layout.addWidget(box)
        boxes.append(box)
    with qtbot.waitSignal(layout.flowChanged, timeout=1000):
        layout.setGeometry(QRect(0, 0, 250, 100))
    assert layout.rowCount() == 2
    assert layout.rowRect(0) == QRect(0, 0, 3 * 75 + 2 * 4, 25)
    assert layout.rowOf(boxes[4]) == 1
    assert layout.rowOf(layout.itemAt(0)) == 0
    assert layout.rowOf(QWidget()) == -1
    # The same rectangle again moves nothing, and says nothing.
    with qtbot.assertNotEmitted(layout.flowChanged):
        layout.setGeometry(QRect(0, 0, 250, 100))
    with qtbot.waitSignal(layout.flowChanged, timeout=1000):
        layout.setGeometry(QRect(0, 0, 400, 100))
    assert layout.rowCount() == 1


def six_labels(qtbot):
    """A container without margins or gaps holding six labels of 50 x 20."""
    box = flowpanel.FlowWidget()
    qtbot.addWidget(box)
    box.flowLayout().setContentsMargins(0, 0, 0, 0)
    box.setControlGap(0)
    children = []
    for i in range(6):
        child = QLabel(str(i), box)
        child.setFixedSize(50, 20)
        children.append(child)
    return box, children


def test_overflow_and_moves_reach_python(qapp, qtbot):
    box, children = six_labels(qtbot)
    box.resize(150, 100)
    box.show()
    qtbot.waitExposed(box)
    with qtbot.waitSignal(box.overflowChanged, timeout=2000) as hidden:
        box.setMaxRows(1)
        box.flowLayout().activate()
    # One row of three, its last place taken by the "+N" button.
    assert hidden.args == [4] and box.overflowCount() == 4
    assert box.flowLayout().overflowWidget().isVisible()
    with qtbot.waitSignal(box.childMoved, timeout=1000) as moved:
        assert box.moveChild(children[5], 0)
    assert moved.args == [5, 0]
    assert box.flowLayout().indexOf(children[5]) == 0
    assert not box.moveChild(QLabel("stranger"), 0)


def test_always_shown_items_and_the_overflow_click_reach_python(qapp, qtbot):
    box, children = six_labels(qtbot)
    entry = children[-1]
    assert box.setAlwaysShown(entry, True) and box.isAlwaysShown(entry)
    assert not box.setAlwaysShown(QLabel("stranger"), True)
    box.resize(200, 100)
    box.setMaxRows(1)
    box.show()
    qtbot.waitExposed(box)
    box.flowLayout().activate()
    assert box.overflowCount() > 0 and entry.isVisible()
    with qtbot.waitSignal(box.overflowClicked, timeout=1000):
        box.flowLayout().overflowWidget().click()
