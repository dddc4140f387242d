#include "qtflow/flow_animator.h"

#include <algorithm>
#include <cmath>
#include <utility>

namespace flow::detail {

FlowAnimator::FlowAnimator(QObject* parent) : QAbstractAnimation(parent) {
  clock_.start();
}

void FlowAnimator::MoveTo(QWidget* widget, const QRect& from, const QRect& target, int64_t now) {
  if (widget == nullptr || abandoned_) return;
  const auto found = index_.constFind(widget);
  if (found != index_.constEnd()) {
    Motion& m = motions_[*found];
    if (m.widget.isNull())
      m.widget = widget;  // a new widget where a deleted one was
    else if (m.to == target)
      return;
    m.from = from;
    m.to = target;
    m.start = now;
  } else {
    if (from == target) return;
    index_.insert(widget, motions_.size());
    motions_.push_back({widget, widget, from, target, now});
  }
  if (state() != Running) start();
}

namespace {
int Between(int a, int b, qreal t) {
  return a + static_cast<int>(std::lround((b - a) * t));
}
}  // namespace

void FlowAnimator::Step(int64_t now) {
  if (abandoned_) return;
  ++stepping_;
  // Glides that began together (all of one change) share their eased progress.
  int64_t easedStart = -1;
  qreal eased = 0;
  // The gliding widgets as they stand now, looked up again one by one: a widget's move may
  // start, end or re-target glides, and a new glide moves from the next step on.
  std::vector<QWidget*> keys;
  keys.reserve(motions_.size());
  for (const Motion& m : motions_) keys.push_back(m.key);
  for (QWidget* key : keys) {
    if (abandoned_) break;
    const auto found = index_.constFind(key);
    if (found == index_.constEnd()) continue;
    const size_t i = *found;
    const Motion& m = motions_[i];
    const QPointer<QWidget> widget = m.widget;
    if (widget.isNull()) {
      Remove(i);
      continue;
    }
    const qreal t =
        glide_ <= 0 ? 1.0 : std::clamp(static_cast<qreal>(now - m.start) / glide_, 0.0, 1.0);
    QRect r = m.to;
    if (t >= 1.0) {
      Remove(i);
    } else {
      if (m.start != easedStart) {
        easedStart = m.start;
        eased = easing_.valueForProgress(t);
      }
      const qreal e = eased;
      r = QRect(Between(m.from.x(), m.to.x(), e), Between(m.from.y(), m.to.y(), e),
                Between(m.from.width(), m.to.width(), e),
                Between(m.from.height(), m.to.height(), e));
    }
    widget->setGeometry(r);
  }
  --stepping_;
  if (!abandoned_ && motions_.empty() && state() == Running) stop();
}

void FlowAnimator::Forget(QWidget* widget) {
  const auto found = index_.constFind(widget);
  // The animation is not stopped here, even after the last motion; the next Step finds the list
  // empty and stops it.
  if (found != index_.constEnd()) Remove(*found);
}

void FlowAnimator::Finish() {
  if (abandoned_) return;
  ++stepping_;
  // Taken out first: a widget's move may start new glides or abandon the animator.
  const std::vector<Motion> motions = std::exchange(motions_, {});
  index_.clear();
  for (const Motion& m : motions) {
    if (abandoned_) break;
    if (!m.widget.isNull()) m.widget->setGeometry(m.to);
  }
  --stepping_;
  if (!abandoned_ && motions_.empty() && state() == Running) stop();
}

void FlowAnimator::Abandon() {
  abandoned_ = true;
  motions_.clear();
  index_.clear();
  if (state() != Stopped) stop();
}

QRect FlowAnimator::TargetOf(QWidget* widget) const {
  const auto found = index_.constFind(widget);
  return found != index_.constEnd() ? motions_[*found].to : QRect();
}

// Swaps the last motion into the hole, so that removing is constant time.
void FlowAnimator::Remove(size_t i) {
  index_.remove(motions_[i].key);
  // Skipped for the last motion, where the assignment to index_ would put back the key just
  // removed.
  if (i + 1 != motions_.size()) {
    motions_[i] = std::move(motions_.back());
    index_[motions_[i].key] = i;
  }
  motions_.pop_back();
}

void FlowAnimator::updateCurrentTime(int) {
  Step(Now());
}

}  // namespace flow::detail
