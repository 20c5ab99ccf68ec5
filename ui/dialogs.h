#pragma once

#include <QString>

class QWidget;

namespace korvalen {

// The window's modal dialogs, behind an interface so that tests never block on one.
class Dialogs {
 public:
  virtual ~Dialogs() = default;
  // The standard error box.
  virtual void showError(QWidget* parent, const QString& message) = 0;
};

class QtDialogs : public Dialogs {
 public:
  void showError(QWidget* parent, const QString& message) override;
};

}  // namespace korvalen
