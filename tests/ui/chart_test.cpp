/*
 * Runs one empty test slot, which passes because it checks nothing.
 */
#include <QTest>

class Placeholder : public QObject {
  Q_OBJECT
 private slots:
  void nothingYet() {}
};

QTEST_MAIN(Placeholder)
#include "chart_test.moc"
