#pragma once

#include <QTranslator>
#include <memory>

namespace korvalen {

// The language of the window: the program's own texts and Qt's (its dialogs and their
// buttons), chosen by the user and remembered in the user's settings. Polish is the
// program's own language and the language it starts in, whatever the system's.
class Translations {
 public:
  enum class Language { Polish, English };

  Translations() = default;
  ~Translations();
  Translations(const Translations&) = delete;
  Translations& operator=(const Translations&) = delete;

  // The language chosen last time; Polish when none was.
  static Language Stored();

  // Installs the texts of `language` for the whole program and remembers the choice.
  // Every widget is told at once (QEvent::LanguageChange) and sets its texts again.
  void use(Language language);
  Language current() const { return current_; }

 private:
  void removeInstalled();

  Language current_ = Language::Polish;
  std::unique_ptr<QTranslator> qt_;   // Qt's own texts
  std::unique_ptr<QTranslator> own_;  // the program's
};

}  // namespace korvalen
