# SPDX-License-Identifier: MIT
"""Who owns what between Python and C++: layouts and widgets freed from Python in any order,
without crashes, leaving no wrapper to a deleted object that claims to be alive."""
import gc

from PyQt6 import sip
from PyQt6.QtCore import QEvent
from PyQt6.QtWidgets import QLabel, QPushButton, QSpacerItem, QWidget

import flowpanel


def collect(qapp):
    gc.collect()
    qapp.processEvents()
    qapp.sendPostedEvents(None, QEvent.Type.DeferredDelete.value)


def test_layout_without_a_widget_frees_its_items(qapp):
    layout = flowpanel.FlowLayout()
    layout.addItem(QSpacerItem(10, 10))
    button = QPushButton("held by the layout")
    layout.addWidget(button)
    layout.insertWidget(0, QLabel("inserted"))
    assert layout.count() == 3
    del layout
    collect(qapp)
    # The button's wrapper survives the layout; Python still owns the widget itself.
    button.setText("still here")
    del button
    collect(qapp)


def test_widget_owns_its_layout_and_children(qapp):
    box = QWidget()
    layout = flowpanel.FlowLayout(box)
    buttons = [QPushButton(str(i)) for i in range(4)]
    for b in buttons:
        layout.addWidget(b)
    assert all(b.parent() is box for b in buttons)
    del box
    collect(qapp)
    assert sip.isdeleted(layout)
    assert all(sip.isdeleted(b) for b in buttons)


def test_container_freed_before_and_after_its_children(qapp):
    box = flowpanel.FlowWidget()
    children = [QLabel(f"child {i}", box) for i in range(3)]
    qapp.processEvents()
    layout = box.flowLayout()
    # A child freed first leaves the layout.
    sip.delete(children[1])
    collect(qapp)
    assert layout.count() == 2
    del box
    collect(qapp)
    assert sip.isdeleted(layout)
    assert sip.isdeleted(children[0]) and sip.isdeleted(children[2])


def test_taken_items_belong_to_python(qapp):
    layout = flowpanel.FlowLayout()
    layout.addItem(QSpacerItem(5, 5))
    item = layout.takeAt(0)
    assert layout.count() == 0
    assert layout.takeAt(0) is None
    del layout
    collect(qapp)
    assert item.sizeHint().width() == 5  # still alive, now Python's
    del item
    collect(qapp)


def test_layout_replaced_on_a_widget(qapp):
    box = QWidget()
    first = flowpanel.FlowLayout(box)
    first.addWidget(QLabel("a"))
    box.setLayout(flowpanel.FlowLayout())  # refused by Qt: the widget has a layout
    assert box.layout() is first
    QWidget().setLayout(box.layout())  # moves it; the temporary widget frees it
    collect(qapp)
    del box
    collect(qapp)


def test_many_rounds_of_building_and_freeing(qapp):
    for _ in range(50):
        box = flowpanel.FlowWidget()
        inner = flowpanel.FlowLayout()
        box.flowLayout().addLayout(inner)
        for i in range(10):
            inner.addWidget(QLabel(str(i)))
            QPushButton(str(i), box)
        box.resize(120, 80)
        box.flowLayout().activate()
        if _ % 2:
            del inner
        del box
    collect(qapp)


def test_widgets_given_to_the_layout_as_temporaries_live_on(qapp):
    # Each form that hands the layout a widget leaves it to the layout's widget, even when
    # Python holds no reference to it; the replaced item comes back to Python.
    L = flowpanel.FlowLayout
    box = QWidget()
    layout = flowpanel.FlowLayout(box)
    first = QLabel("first")
    layout.addWidget(first)
    layout.addWidget(QLabel("stretched"), 2, L.WrapRule.WrapForce)
    layout.insertWidget(0, QLabel("inserted"), 1)
    layout.insertLayout(1, flowpanel.FlowLayout(), 0, L.WrapRule.WrapAvoid)
    layout.setOverflowWidget(QPushButton("+N"))
    old = layout.replaceWidget(first, QLabel("instead"))
    del first
    collect(qapp)
    assert old is not None and sip.isdeleted(old.widget()) is False
    texts = [layout.itemAt(i).widget().text() for i in (0, 2, 3)]
    assert texts == ["inserted", "instead", "stretched"]
    assert layout.wrapAfter(layout.itemAt(1).layout()) == L.WrapRule.WrapAvoid
    assert layout.stretch(layout.itemAt(3).widget()) == 2
    assert layout.overflowWidget().text() == "+N"
    assert layout.overflowWidget().parent() is box
    kept = [layout.itemAt(i).widget() for i in (0, 2, 3)] + [layout.overflowWidget()]
    del box, layout
    collect(qapp)
    assert all(sip.isdeleted(w) for w in kept)
