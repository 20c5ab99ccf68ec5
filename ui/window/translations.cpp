#include "ui/window/translations.h"

#include <QCoreApplication>
#include <QLibraryInfo>
#include <QSettings>

namespace korvalen {

namespace {

const char* const kKey = "language";

QString codeOf(Translations::Language language) {
  return language == Translations::Language::English ? QStringLiteral("en") : QStringLiteral("pl");
}

// A translator loaded from `file` in `folder`, or none when the file is missing: the
// texts then stay in the language of their source.
std::unique_ptr<QTranslator> load(const QString& file, const QString& folder) {
  auto translator = std::make_unique<QTranslator>();
  if (!translator->load(file, folder)) return nullptr;
  return translator;
}

}  // namespace

Translations::~Translations() {
  removeInstalled();
}

Translations::Language Translations::Stored() {
  const QSettings settings;
  return settings.value(QString::fromLatin1(kKey)).toString() == QStringLiteral("en")
             ? Language::English
             : Language::Polish;
}

void Translations::use(Language language) {
  removeInstalled();
  current_ = language;
  if (language == Language::Polish) {
    // Qt's dialogs speak English unless given their Polish.
    qt_ = load(QStringLiteral("qtbase_pl"), QLibraryInfo::path(QLibraryInfo::TranslationsPath));
  } else {
    own_ = load(QStringLiteral("korvalen_en"), QStringLiteral(":/i18n"));
  }
  for (QTranslator* t : {qt_.get(), own_.get()})
    if (t != nullptr) QCoreApplication::installTranslator(t);
  // The change is posted; the window changes its texts now rather than at the next
  // pass of the event loop, in the middle of whatever is handled then.
  QCoreApplication::sendPostedEvents(nullptr, QEvent::LanguageChange);
  QSettings settings;
  settings.setValue(QString::fromLatin1(kKey), codeOf(language));
}

void Translations::removeInstalled() {
  for (QTranslator* t : {qt_.get(), own_.get()})
    if (t != nullptr) QCoreApplication::removeTranslator(t);
  qt_.reset();
  own_.reset();
}

}  // namespace korvalen
