// A switch key's presses and releases with the keyboard's repeat taken out, whichever way the
// window system repeats a held key.
#include "scanning/HeldKeys.h"

#include <QGuiApplication>
#include <QTest>

class TestHeldKeys : public QObject {
    Q_OBJECT
private slots:
    // A script of events: "pN" press of switch N, "PN" a press marked as a repeat, "rN" a
    // release, "RN" a release marked as a repeat, "fN" the key let go in another window, "d"
    // the program loses the keyboard, "x" everything forgotten, "w" a wait longer than the
    // settle. Reported: "+N" a new press, "-N" a release.
    void aHoldIsOnePressAndOneRelease_data()
    {
        QTest::addColumn<int>("settle");
        QTest::addColumn<QString>("script");
        QTest::addColumn<QString>("reported");
        QTest::newRow("a click") << 0 << "p1 r1" << "+1 -1";
        QTest::newRow("repeats the toolkit marks") << 0 << "p1 R1 P1 R1 P1 r1" << "+1 -1";
        QTest::newRow("repeats as presses only") << 0 << "p1 p1 p1 p1 r1" << "+1 -1";
        QTest::newRow("repeats as unmarked pairs") << 40 << "p1 r1 p1 r1 p1 r1 w" << "+1 -1";
        QTest::newRow("unmarked pairs: nothing before the settle") << 40 << "p1 r1 p1 r1" << "+1";
        QTest::newRow("a second press after the settle") << 40 << "p1 r1 w p1 r1 w" << "+1 -1 +1 -1";
        QTest::newRow("another switch's press reports the waiting release first")
            << 40 << "p1 r1 p2" << "+1 -1 +2";
        QTest::newRow("two switches held together") << 0 << "p1 p2 p1 p2 r2 r1" << "+1 +2 -2 -1";
        QTest::newRow("let go in another window: the next press is new") << 0 << "p1 f1 p1 r1" << "+1 +1 -1";
        QTest::newRow("the keyboard lost: the next press is new") << 0 << "p1 d p1 r1" << "+1 +1 -1";
        QTest::newRow("forgotten: a waiting release is never reported") << 40 << "p1 r1 x w" << "+1";
    }
    void aHoldIsOnePressAndOneRelease()
    {
        QFETCH(int, settle);
        QFETCH(QString, script);
        QFETCH(QString, reported);
        HeldKeys::setSettleMs(settle);
        HeldKeys keys;
        QStringList got;
        connect(&keys, &HeldKeys::released, this, [&](int key) { got << QStringLiteral("-%1").arg(key); });
        for (const QString &step : script.split(u' ')) {
            const int key = step.mid(1).toInt();
            switch (step[0].toLatin1()) {
            case 'p':
            case 'P':
                if (keys.press(key, step[0] == u'P'))
                    got << QStringLiteral("+%1").arg(key);
                break;
            case 'r':
            case 'R':
                keys.release(key, step[0] == u'R');
                break;
            case 'f':
                keys.forget(key);
                break;
            case 'd':
                emit qGuiApp->applicationStateChanged(Qt::ApplicationInactive);
                break;
            case 'x':
                keys.reset();
                break;
            case 'w':
                QTest::qWait(settle + 40);
                break;
            default:
                QFAIL("unknown step");
            }
        }
        QCOMPARE(got.join(u' '), reported);
    }

    // The settle a window system needs: none where repeats are told apart (here offscreen).
    void noSettleWhereRepeatsAreToldApart()
    {
        HeldKeys::setSettleMs(-1);
        QCOMPARE(HeldKeys::settleMs(), 0);
    }
};

QTEST_MAIN(TestHeldKeys)
#include "tst_held_keys.moc"
