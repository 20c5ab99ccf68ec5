/*
 * Makes one window on the first call and hands that same window to every later caller, so settings
 * and terrain left by one benchmark meet the next; its dialogs are answered in code, without
 * waiting for a user.
 */
#pragma once

#include <QSpinBox>

#include "core/generators/generators.h"
#include "core/random_source.h"
#include "tests/support/window_parts.h"
#include "ui/common/dialogs.h"

namespace korvalen::bench {

class NoDialogs : public Dialogs {
 public:
  void showError(QWidget*, const QString&) override {}
  QString openFile(QWidget*, FileDialog&) override { return {}; }
  QString saveFile(QWidget*, FileDialog&) override { return {}; }
  SaveAnswer askToSave(QWidget*, const QString&) override { return SaveAnswer::Discard; }
};

// A shown window over a 4000 x 4000 terrain, for the whole run.
inline TForm1& bigWindow() {
  static MersenneRandom random;
  static NoDialogs dialogs;
  // Runs once, on the first call, which must come after the Qt application object exists, as
  // widgets need it.
  static TForm1* form = [] {
    auto* f = new TForm1(random, dialogs);
    f->show();
    f->generatorPage().edWidth->setValue(4000);
    f->generatorPage().edHeight->setValue(4000);
    // The size is set first because the generator reads it from those controls.
    GenerateLinear(f->simulation());
    f->publishNow();
    return f;
  }();
  return *form;
}

}  // namespace korvalen::bench
