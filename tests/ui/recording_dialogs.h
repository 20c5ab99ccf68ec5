#pragma once

#include <QStringList>
#include <vector>

#include "ui/common/dialogs.h"

namespace korvalen::testing {

// Errors and questions are recorded; each file dialog answers with the next scripted
// name (an empty one cancels) and records its title; each question to save takes the
// next scripted answer, or cancels when there is none.
class RecordingDialogs : public Dialogs {
 public:
  void showError(QWidget*, const QString& message) override { errors << message; }
  QString openFile(QWidget*, FileDialog& dialog) override { return answer(dialog); }
  QString saveFile(QWidget*, FileDialog& dialog) override { return answer(dialog); }
  SaveAnswer askToSave(QWidget*, const QString& question) override {
    questions << question;
    if (saveAnswers.empty()) return SaveAnswer::Cancel;
    const SaveAnswer a = saveAnswers.front();
    saveAnswers.erase(saveAnswers.begin());
    return a;
  }
  QStringList errors;
  QStringList answers;
  QStringList titles;
  QStringList questions;
  std::vector<SaveAnswer> saveAnswers;

 private:
  QString answer(FileDialog& dialog) {
    titles << dialog.title;
    return answers.isEmpty() ? QString() : answers.takeFirst();
  }
};

}  // namespace korvalen::testing
