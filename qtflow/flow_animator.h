// The glide of widgets to their new places when a flow changes. The layout places each widget
// once per change, as always, and hands the move here: the widget is put back where it stood
// and then moved a little each frame until it reaches its place. A new place given while it
// moves starts a new glide from where it is. Not installed: the layout's own part.
#pragma once

#include <QAbstractAnimation>
#include <QEasingCurve>
#include <QElapsedTimer>
#include <QHash>
#include <QPointer>
#include <QRect>
#include <QWidget>

#include <cstdint>
#include <vector>

#include "qtflow/qtflow_export.h"

namespace flow::detail {

class FLOW_QT_EXPORT FlowAnimator : public QAbstractAnimation {
 public:
  explicit FlowAnimator(QObject* parent = nullptr);

  int glideDuration() const { return glide_; }
  void setGlideDuration(int ms) { glide_ = ms; }
  QEasingCurve easing() const { return easing_; }
  void setEasing(const QEasingCurve& easing) { easing_ = easing; }
  int duration() const override { return -1; }  // runs while anything moves

  // Makes widget glide from its present geometry to target, from time now (ms of clock()).
  // A widget already at target, or gliding there, is left as it is.
  void MoveTo(QWidget* widget, const QRect& from, const QRect& target, int64_t now);
  // Places every gliding widget for time now; those that arrived stop gliding. A widget's move
  // may change the glides, end them all or abandon the animator.
  void Step(int64_t now);
  // Ends a widget's glide where it is (it left the layout).
  void Forget(QWidget* widget);
  // Puts every gliding widget at its target at once.
  void Finish();
  // Where a gliding widget is going; an invalid rectangle when it does not glide.
  QRect TargetOf(QWidget* widget) const;
  bool Moving() const { return !motions_.empty(); }
  size_t MovingCount() const { return motions_.size(); }
  // True while Step or Finish moves widgets.
  bool Stepping() const { return stepping_ > 0; }
  // Its layout is gone: no glide goes on, and a Step or Finish under way moves nothing more.
  // The layout deletes an animator that is stepping later, through the event loop.
  void Abandon();

  // The milliseconds the glides are timed by.
  int64_t Now() const { return clock_.elapsed(); }

 protected:
  void updateCurrentTime(int) override;

 private:
  struct Motion {
    QPointer<QWidget> widget;
    QWidget* key = nullptr;  // the index_ key, also once the widget is gone
    QRect from, to;
    int64_t start = 0;
  };
  void Remove(size_t i);

  int glide_ = 0;
  QEasingCurve easing_{QEasingCurve::OutCubic};
  std::vector<Motion> motions_;
  QHash<QWidget*, size_t> index_;  // motions_ position of each gliding widget
  QElapsedTimer clock_;
  int stepping_ = 0;  // Step and Finish calls under way
  bool abandoned_ = false;
};

}  // namespace flow::detail
