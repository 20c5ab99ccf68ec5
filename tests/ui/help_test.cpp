/*
 * Runs a single slot whose empty body cannot fail a check.
 */
#include <QTest>

class Placeholder : public QObject {
  Q_OBJECT
 private slots:
  void nothingYet() {}
};

QTEST_MAIN(Placeholder)
#include "help_test.moc"
