// The seam behind which the program's services sit: the real service unless a replacement is
// in place, and every replacement gives back the one before it when it goes.
#include "state/Seam.h"

#include <QTest>

namespace {
struct Service {
    virtual ~Service() = default;
    virtual QString name() const = 0;
};
struct Real : Service {
    QString name() const override { return QStringLiteral("real"); }
};
struct Fake : Service {
    QString label;
    explicit Fake(QString l) : label(std::move(l)) {}
    QString name() const override { return label; }
};
QString current() { return Seam<Service>::get<Real>().name(); }
} // namespace

class TestSeam : public QObject {
    Q_OBJECT
private slots:
    void replacementsNestAndRestoreThemselves()
    {
        QCOMPARE(current(), QStringLiteral("real"));
        Service *real = &Seam<Service>::get<Real>();
        {
            Fake outer(QStringLiteral("outer"));
            Seam<Service>::Replacement a(outer);
            QCOMPARE(current(), QStringLiteral("outer"));
            {
                Fake inner(QStringLiteral("inner"));
                Seam<Service>::Replacement b(inner);
                QCOMPARE(current(), QStringLiteral("inner"));
            }
            QCOMPARE(current(), QStringLiteral("outer"));
        }
        QCOMPARE(current(), QStringLiteral("real"));
        QCOMPARE(&Seam<Service>::get<Real>(), real); // made once
    }
};

QTEST_GUILESS_MAIN(TestSeam)
#include "tst_seam.moc"
