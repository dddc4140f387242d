// A container widget whose children flow: every child widget created with it as parent joins
// its FlowLayout in creation order, so forms from Qt Designer (.ui files, uic, QUiLoader) work
// as they are. Every flow setting is a property, settable from .ui files and style sheets
// (qproperty-flowStyle: TopBottomLeftRight). A child's own settings can come from dynamic
// properties, as Designer sets them: "flowWrapAfter" (a WrapRule name such as "WrapForce", or
// its value), "flowStretch" (0..65535) and "flowAlwaysShown" (a bool). A child placed in a layout
// by hand (a nested one too) stays where it was put.
//
// The container follows its actual layout: a program may delete it and set another. With a
// FlowLayout set again, the settings are that layout's and new children join it; without one
// (none, or another kind), flowLayout() is null, new children join nothing, the setters warn
// and change nothing and the getters return the defaults. Style sheets select it as FlowWidget
// (or flow--FlowWidget).
//
// Beyond placing, it moves focus among its children with the arrow keys by their places, keeps
// their tab order in flow order, can paint separators between the neighbours of a row, let the
// user drag a child to another place, and animate re-flow.
#pragma once

#include <QList>
#include <QPen>
#include <QPointer>
#include <QWidget>
#include <memory>

#include "qtflow/flow_style_name.h"
#include "qtflow/flowlayout.h"
#include "qtflow/qtflow_export.h"

class QEvent;
class QKeyEvent;
class QPaintEvent;

namespace flow {

class FlowWidget;
namespace detail {
class FlowReorder;
class FlowSettingsQt;
FLOW_QT_EXPORT void SetDesignerMode(flow::FlowWidget* widget, bool on);
// A mouse event on a child of a container in Designer's form, before Designer has it: a drag of
// the child inside the container moves it in the flow. True when the drag takes the event.
FLOW_QT_EXPORT bool DesignerChildEvent(flow::FlowWidget* widget, QWidget* child, QEvent* event);
}  // namespace detail

class FLOW_QT_EXPORT FlowWidget : public detail::FlowWidget {
  Q_OBJECT
  Q_PROPERTY(flow::FlowLayout::Style flowStyle READ flowStyle WRITE setFlowStyle)
  Q_PROPERTY(flow::FlowLayout::RowAlignment rowAlignment READ rowAlignment WRITE setRowAlignment)
  Q_PROPERTY(flow::FlowLayout::Justify justify READ justify WRITE setJustify)
  Q_PROPERTY(flow::FlowLayout::RowDistribution rowDistribution READ rowDistribution WRITE
                 setRowDistribution)
  Q_PROPERTY(int controlGap READ controlGap WRITE setControlGap)
  Q_PROPERTY(int rowGap READ rowGap WRITE setRowGap)
  // The gaps by direction, which Designer shows as controlGap and rowGap.
  Q_PROPERTY(
      int horizontalSpacing READ horizontalSpacing WRITE setHorizontalSpacing DESIGNABLE false)
  Q_PROPERTY(int verticalSpacing READ verticalSpacing WRITE setVerticalSpacing DESIGNABLE false)
  Q_PROPERTY(int maxPerRow READ maxPerRow WRITE setMaxPerRow)
  Q_PROPERTY(bool balancedRows READ balancedRows WRITE setBalancedRows)
  Q_PROPERTY(bool autoWrap READ autoWrap WRITE setAutoWrap)
  Q_PROPERTY(bool keyboardNavigation READ keyboardNavigation WRITE setKeyboardNavigation)
  Q_PROPERTY(bool tabOrderFollowsFlow READ tabOrderFollowsFlow WRITE setTabOrderFollowsFlow)
  Q_PROPERTY(bool separators READ separators WRITE setSeparators)
  Q_PROPERTY(QPen separatorPen READ separatorPen WRITE setSeparatorPen)
  Q_PROPERTY(bool dragReorder READ dragReorder WRITE setDragReorder)
  Q_PROPERTY(int animationDuration READ animationDuration WRITE setAnimationDuration)
  Q_PROPERTY(QEasingCurve animationEasing READ animationEasing WRITE setAnimationEasing)
  Q_PROPERTY(flow::FlowLayout::LastRow lastRow READ lastRow WRITE setLastRow)
  Q_PROPERTY(int minPerRow READ minPerRow WRITE setMinPerRow)
  Q_PROPERTY(bool uniformCells READ uniformCells WRITE setUniformCells)
  Q_PROPERTY(QSize cellSize READ cellSize WRITE setCellSize)
  Q_PROPERTY(int maxRows READ maxRows WRITE setMaxRows)
  Q_PROPERTY(int overflowCount READ overflowCount NOTIFY overflowChanged)

 public:
  explicit FlowWidget(QWidget* parent = nullptr);
  ~FlowWidget() override;

  // The layout, with every child created so far in it; null without a FlowLayout.
  FlowLayout* flowLayout() const;

  FlowLayout::Style flowStyle() const;
  void setFlowStyle(FlowLayout::Style style);
  FlowLayout::RowAlignment rowAlignment() const;
  void setRowAlignment(FlowLayout::RowAlignment alignment);
  FlowLayout::Justify justify() const;
  void setJustify(FlowLayout::Justify justify);
  FlowLayout::RowDistribution rowDistribution() const;
  void setRowDistribution(FlowLayout::RowDistribution distribution);
  int controlGap() const;
  void setControlGap(int gap);
  int rowGap() const;
  void setRowGap(int gap);
  // FlowLayout::setHorizontalSpacing and setVerticalSpacing (the getters: the effective gaps).
  int horizontalSpacing() const;
  void setHorizontalSpacing(int spacing);
  int verticalSpacing() const;
  void setVerticalSpacing(int spacing);
  int maxPerRow() const;
  void setMaxPerRow(int count);
  bool balancedRows() const;
  void setBalancedRows(bool balanced);
  bool autoWrap() const;
  void setAutoWrap(bool wrap);
  FlowLayout::LastRow lastRow() const;
  void setLastRow(FlowLayout::LastRow policy);
  int minPerRow() const;
  void setMinPerRow(int count);
  bool uniformCells() const;
  void setUniformCells(bool uniform);
  QSize cellSize() const;
  void setCellSize(const QSize& size);
  // FlowLayout::setMaxRows; with a limit and no overflow widget of the layout's, a "+N" tool
  // button (named "qt_flow_overflow") is made for it.
  int maxRows() const;
  void setMaxRows(int rows);
  int overflowCount() const;

  // The rule after a child; false for a widget that is not one of the flowing children (or
  // without a FlowLayout).
  bool setWrapAfter(QWidget* child, FlowLayout::WrapRule rule);
  FlowLayout::WrapRule wrapAfter(QWidget* child) const;
  // A child's stretch factor (FlowLayout::setStretch); false for a widget that is not one of
  // the flowing children or a factor outside 0..65535.
  bool setStretchFactor(QWidget* child, int stretch);
  int stretch(QWidget* child) const;
  // A child kept shown under maxRows (FlowLayout::setAlwaysShown); false for a widget that is
  // not one of the flowing children.
  bool setAlwaysShown(QWidget* child, bool on);
  bool isAlwaysShown(QWidget* child) const;

  // Arrow keys move focus among the focusable children by their places: Left and Right (Up and
  // Down in column styles) to the previous or next child as the flow advances on screen, Up
  // and Down (Left and Right) to the child of the neighbouring row nearest the focused one's
  // middle, Home and End to the first and last. A shown overflow button comes after the last
  // child: End and the key onward from the last reach it. On by default.
  bool keyboardNavigation() const;
  void setKeyboardNavigation(bool on);
  // The tab order of the children follows the flow order, set again when it changes, until
  // the order is set otherwise (QWidget::setTabOrder, a .ui file's tab stops). On by default.
  bool tabOrderFollowsFlow() const;
  void setTabOrderFollowsFlow(bool on);

  // A line between neighbouring children of a row, none at a row break or after the last:
  // the style's separator line unless a pen is set (Qt::NoPen: the style's). Off by default.
  bool separators() const;
  void setSeparators(bool on);
  QPen separatorPen() const;
  void setSeparatorPen(const QPen& pen);

  // The user can drag a child with the left mouse button to another place in the flow; a line
  // in the gap shows where it goes, across row breaks too, and childMoved reports the move.
  // Escape cancels. Off by default.
  bool dragReorder() const;
  void setDragReorder(bool on);

  // Moves a child to index to of the flow (FlowLayout::moveItem), its rule and factor with it;
  // the children's order and tab order follow. False for a widget that is not one of the
  // flowing children or an index outside the flow.
  bool moveChild(QWidget* child, int to);

  // FlowLayout::setAnimationDuration and setAnimationEasing.
  int animationDuration() const;
  void setAnimationDuration(int ms);
  QEasingCurve animationEasing() const;
  void setAnimationEasing(const QEasingCurve& easing);

 signals:
  // The number of children hidden past the last allowed row changed.
  void overflowChanged(int hidden);
  // The overflow button was clicked (FlowLayout::overflowClicked).
  void overflowClicked();
  // A child moved from index from of the flow to index to, by moveChild or a drag.
  void childMoved(int from, int to);

 protected:
  bool event(QEvent* event) override;
  bool eventFilter(QObject* watched, QEvent* event) override;
  void keyPressEvent(QKeyEvent* event) override;
  void paintEvent(QPaintEvent* event) override;

 private:
  // Children announced by ChildAdded join once they are whole (polished, asked for, or when
  // control returns to the event loop): during ChildAdded a child is still being constructed.
  void AdoptChildren() const;
  // Applies the flowWrapAfter and flowStretch properties of the child at index, warning about
  // bad values.
  void ApplyChildProperties(FlowLayout& layout, int index, QWidget* child) const;
  // The widget's layout when it is a FlowLayout, and the setter's warning when it is not.
  FlowLayout* Flow() const;
  FlowLayout* FlowFor(const char* setter) const;
  // The layout's settings, or a new layout's without a FlowLayout.
  const detail::FlowSettingsQt& Settings() const;

  friend class detail::FlowReorder;
  friend void detail::SetDesignerMode(flow::FlowWidget* widget, bool on);
  friend bool detail::DesignerChildEvent(flow::FlowWidget* widget, QWidget* child, QEvent* event);
  // Moves focus from the direct child holding it by a navigation key; false when the key
  // moves nowhere.
  bool Navigate(QWidget* child, int key);
  // Sets the tab order to the flow order when that changed and the order is still ours (or
  // in any case when forced).
  void SyncTabOrder(bool force = false);

  mutable QList<QPointer<QWidget>> pending_;
  struct Private;
  std::unique_ptr<Private> d_;
};

}  // namespace flow
