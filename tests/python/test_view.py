# SPDX-License-Identifier: MIT
"""FlowView from Python, in builds whose library has it: a model's items placed as FlowLayout
places widgets of the same sizes, the per-item roles, selection and clicks, ownership."""
import gc

import pytest
from PyQt6 import sip
from PyQt6.QtCore import QSize, Qt
from PyQt6.QtGui import QStandardItem, QStandardItemModel

import flowpanel
from conftest import apply_settings, python_places

pytestmark = pytest.mark.skipif(not hasattr(flowpanel, "FlowView"),
                                reason="the library of this build has no FlowView")
L = flowpanel.FlowLayout
SIZES = [(40, 20), (75, 25), (30, 40), (60, 25), (50, 30), (20, 20), (90, 25)]


def sized_model(sizes):
    model = QStandardItemModel()
    for i, (w, h) in enumerate(sizes):
        item = QStandardItem(f"item {i}")
        item.setSizeHint(QSize(w, h))
        model.appendRow(item)
    return model


def shown_view(qtbot, model, width=200):
    view = flowpanel.FlowView()
    qtbot.addWidget(view)
    view.setMargin(0)
    view.setModel(model)
    view.resize(width, 300)
    view.show()
    qtbot.waitExposed(view)
    view.doItemsLayout()
    return view


@pytest.mark.parametrize("changes", [
    {},
    {"justify": L.Justify.JustifyCenter},
    {"rowAlignment": L.RowAlignment.RowBottom, "controlGap": 8, "rowGap": 2},
    {"maxPerRow": 2},
    {"justify": L.Justify.JustifySpaceBetween, "lastRow": L.LastRow.LastRowAligned},
    {"rowDistribution": L.RowDistribution.RowsStretch, "rowAlignment": L.RowAlignment.RowCenter},
], ids=["classic", "centred", "bottom, gaps", "two a row", "last row aligned", "rows stretched"])
def test_items_stand_where_the_layout_puts_widgets(qapp, qtbot, defaults, changes):
    settings = dict(defaults, **changes)
    model = sized_model(SIZES)
    view = flowpanel.FlowView()
    qtbot.addWidget(view)
    view.setMargin(0)
    apply_settings(view, settings)
    view.setModel(model)
    view.resize(220, 300)
    view.show()
    qtbot.waitExposed(view)
    view.doItemsLayout()
    width = view.viewport().width()
    expected = python_places(width, view.viewport().height(), settings, SIZES)
    got = [view.visualRect(model.index(i, 0)) for i in range(len(SIZES))]
    assert [(r.x(), r.y(), r.width(), r.height()) for r in got] == expected


def test_wrap_role_breaks_the_row(qapp, qtbot):
    model = sized_model([(40, 20)] * 4)
    model.item(1).setData(L.WrapRule.WrapForce.value, flowpanel.FlowItemRole.WrapRole)
    view = shown_view(qtbot, model, width=400)
    assert view.rowCount() == 2
    assert view.rowOf(model.index(1, 0)) == 0
    assert view.rowOf(model.index(2, 0)) == 1


def test_settings_and_properties(qapp):
    view = flowpanel.FlowView(controlGap=5, flowStyle=L.Style.TopBottomLeftRight)
    assert view.controlGap() == 5
    assert view.flowStyle() == L.Style.TopBottomLeftRight
    assert view.setProperty("justify", L.Justify.JustifyEnd)
    assert view.justify() == L.Justify.JustifyEnd
    assert view.setProperty("lastRow", L.LastRow.LastRowAligned)
    assert view.lastRow() == L.LastRow.LastRowAligned
    view.setRowAlignment(L.RowAlignment.RowStretch)
    assert view.property("rowAlignment") == L.RowAlignment.RowStretch
    view.setUniformItemSizes(True)
    assert view.property("uniformItemSizes") is True


def test_click_selects_and_signals(qapp, qtbot):
    model = sized_model(SIZES)
    view = shown_view(qtbot, model)
    target = model.index(3, 0)
    centre = view.visualRect(target).center()
    assert view.indexAt(centre) == target
    with qtbot.waitSignal(view.clicked, timeout=1000) as blocker:
        qtbot.mouseClick(view.viewport(), Qt.MouseButton.LeftButton, pos=centre)
    assert blocker.args[0] == target
    assert view.selectionModel().isSelected(target)


def test_view_and_model_freed_in_either_order(qapp):
    for view_first in (True, False):
        model = sized_model(SIZES)
        view = flowpanel.FlowView()
        view.setModel(model)
        view.resize(200, 100)
        view.doItemsLayout()
        if view_first:
            del view
            gc.collect()
            model.appendRow(QStandardItem("after the view"))
            del model
        else:
            del model  # the view keeps a reference
            gc.collect()
            assert view.model().rowCount() == len(SIZES)
            sip.delete(view.model())
            view.doItemsLayout()
            del view
        gc.collect()
        qapp.processEvents()
