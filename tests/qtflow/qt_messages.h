// Collects the warnings Qt and our classes print while it lives, so that a test can expect a
// call to be refused with a warning.
#pragma once

#include <QString>
#include <QStringList>
#include <QtGlobal>

class WarningLog {
 public:
  WarningLog() : previous_(qInstallMessageHandler(&WarningLog::Handle)) { current_ = this; }
  ~WarningLog() {
    qInstallMessageHandler(previous_);
    current_ = nullptr;
  }
  WarningLog(const WarningLog&) = delete;
  WarningLog& operator=(const WarningLog&) = delete;

  const QStringList& Messages() const { return messages_; }
  bool Contains(const QString& part) const {
    for (const QString& m : messages_)
      if (m.contains(part)) return true;
    return false;
  }
  int Count() const { return static_cast<int>(messages_.size()); }
  void Clear() { messages_.clear(); }

 private:
  static void Handle(QtMsgType type, const QMessageLogContext&, const QString& message) {
    if (current_ != nullptr && type == QtWarningMsg) current_->messages_.append(message);
  }
  static inline WarningLog* current_ = nullptr;
  QtMessageHandler previous_;
  QStringList messages_;
};
