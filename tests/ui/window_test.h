#pragma once

#include <QObject>
#include <QSettings>
#include <QStandardPaths>
#include <memory>

#include "tests/support/fake_host.h"
#include "tests/support/window_parts.h"
#include "tests/ui/recording_dialogs.h"

namespace korvalen::testing {

// Settings of the tests' own, emptied: a window's recent files and place come from no
// earlier run.
inline void FreshSettings() {
  QStandardPaths::setTestModeEnabled(true);
  QSettings().clear();
}

// What every window test starts from: the window with scripted draws and dialogs that
// answer from a script, made afresh for each test by openWindow().
class WindowTest : public QObject {
 protected:
  // A new window, the script and the dialogs' answers emptied first.
  void openWindow() {
    form_.reset();
    FreshSettings();
    random_ = {};
    dialogs_ = {};
    form_ = std::make_unique<TForm1>(random_, dialogs_);
  }

  ScriptedRandom random_;
  RecordingDialogs dialogs_;
  std::unique_ptr<TForm1> form_;
};

}  // namespace korvalen::testing
