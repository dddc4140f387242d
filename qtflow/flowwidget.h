// A container widget whose children flow: every child widget created with it as parent joins
// its FlowLayout in creation order, so forms from Qt Designer (.ui files, uic, QUiLoader) work
// as they are. Every flow setting is a property, settable from .ui files and style sheets
// (qproperty-flowStyle: TopBottomLeftRight). A child's own settings can come from dynamic
// properties, as Designer sets them: "flowWrapAfter" (a WrapRule name such as "WrapForce", or
// its value) and "flowStretch" (0..65535). A child placed in a layout by hand (a nested one
// too) stays where it was put.
//
// The container follows its actual layout: a program may delete it and set another. With a
// FlowLayout set again, the settings are that layout's and new children join it; without one
// (none, or another kind), flowLayout() is null, new children join nothing, the setters warn
// and change nothing and the getters return the defaults.
#pragma once

#include <QList>
#include <QPointer>
#include <QWidget>

#include "qtflow/flowlayout.h"
#include "qtflow/qtflow_export.h"

namespace flow {

class FLOW_QT_EXPORT FlowWidget : public QWidget {
  Q_OBJECT
  Q_PROPERTY(flow::FlowLayout::Style flowStyle READ flowStyle WRITE setFlowStyle)
  Q_PROPERTY(flow::FlowLayout::RowAlignment rowAlignment READ rowAlignment WRITE setRowAlignment)
  Q_PROPERTY(flow::FlowLayout::Justify justify READ justify WRITE setJustify)
  Q_PROPERTY(flow::FlowLayout::RowDistribution rowDistribution READ rowDistribution WRITE
                 setRowDistribution)
  Q_PROPERTY(int controlGap READ controlGap WRITE setControlGap)
  Q_PROPERTY(int rowGap READ rowGap WRITE setRowGap)
  Q_PROPERTY(int maxPerRow READ maxPerRow WRITE setMaxPerRow)
  Q_PROPERTY(bool balancedRows READ balancedRows WRITE setBalancedRows)
  Q_PROPERTY(bool autoWrap READ autoWrap WRITE setAutoWrap)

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
  int maxPerRow() const;
  void setMaxPerRow(int count);
  bool balancedRows() const;
  void setBalancedRows(bool balanced);
  bool autoWrap() const;
  void setAutoWrap(bool wrap);

  // The rule after a child; false for a widget that is not one of the flowing children (or
  // without a FlowLayout).
  bool setWrapAfter(QWidget* child, FlowLayout::WrapRule rule);
  FlowLayout::WrapRule wrapAfter(QWidget* child) const;
  // A child's stretch factor (FlowLayout::setStretch); false for a widget that is not one of
  // the flowing children or a factor outside 0..65535.
  bool setStretchFactor(QWidget* child, int stretch);

 protected:
  bool event(QEvent* event) override;
  bool eventFilter(QObject* watched, QEvent* event) override;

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

  mutable QList<QPointer<QWidget>> pending_;
};

}  // namespace flow
