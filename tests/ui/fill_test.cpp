/*
 * Runs a QtTest object that declares no slots, so nothing is compared.
 */
#include <QTest>
class FillTest : public QObject {
  Q_OBJECT
};
QTEST_MAIN(FillTest)
#include "fill_test.moc"
