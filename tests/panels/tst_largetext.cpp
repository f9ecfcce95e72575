// Larger captions (LargeText) on displays of three sizes: every panel's captions grow with the
// screen by the same factor, never below their design size, and each still fits its control;
// with the option off they are back at their design size.
#include "OffscreenDisplays.h"
#include "PanelsFixture.h"
#include "panels/FrameBambini.h"
#include "panels/FrameColori.h"
#include "panels/FrameInfo.h"
#include "panels/FrameScansione.h"
#include "panels/FrameSensori.h"
#include "panels/FrameVoce.h"
#include "panels/PanelControls.h"
#include "state/ScanOptions.h"

#include <QAbstractButton>
#include <QApplication>
#include <QCheckBox>
#include <QLabel>
#include <QMenu>
#include <QMenuBar>
#include <QPushButton>
#include <QRadioButton>
#include <QScreen>
#include <QStyleOptionButton>
#include <QTextDocument>

#include <algorithm>
#include <map>

namespace {

// Drops the '&' mnemonic markers, which mark a shortcut but are not drawn, so they do not count in
// the measured width.
QString plain(QString text) { return text.remove(QLatin1Char('&')); }

// Why a caption does not fit its control, or empty when it fits.
QString cut(QWidget *w)
{
    if (auto *label = qobject_cast<QLabel *>(w)) {
        const QString text = label->text();
        // The room is the contents rectangle shrunk by the label's margin on every side.
        const QRect room = label->contentsRect().adjusted(label->margin(), label->margin(), -label->margin(), -label->margin());
        QSize need;
        // Rich text, whether stated or guessed by Qt from the text itself, is laid out by a
        // QTextDocument with the label's font and no document margin.
        if (label->textFormat() == Qt::RichText || (label->textFormat() == Qt::AutoText && Qt::mightBeRichText(text))) {
            QTextDocument doc;
            doc.setDefaultFont(label->font());
            doc.setDocumentMargin(0);
            doc.setHtml(text);
            // With word wrap the layout is held to the room's width, so only the height can
            // overflow. Without it, a width of -1 lets the text run to its ideal single-line
            // width.
            doc.setTextWidth(label->wordWrap() ? room.width() : -1);
            need = QSize(int(doc.idealWidth()), int(doc.size().height()));
        } else {
            const QFontMetrics fm(label->font());
            const int flags = int(label->alignment()) | (label->wordWrap() ? Qt::TextWordWrap : 0);
            // Plain text is measured inside the room with the label's alignment and wrap flags
            // when wrapping, or otherwise as one line: advance width by font height.
            need = label->wordWrap() ? fm.boundingRect(room, flags, text).size()
                                     : QSize(fm.horizontalAdvance(text), fm.height());
        }
        // Overflow in either direction gives a message such as "needs 210x18 in 200x18"; an empty
        // string means the caption fits.
        if (need.width() > room.width() || need.height() > room.height())
            return QStringLiteral("needs %1x%2 in %3x%4").arg(need.width()).arg(need.height()).arg(room.width()).arg(room.height());
        return {};
    }
    auto *button = qobject_cast<QAbstractButton *>(w);
    if (!button)
        return {};
    QStyleOptionButton option;
    option.initFrom(button);
    option.text = button->text();
    option.icon = button->icon();
    option.iconSize = button->iconSize();
    // Push, check and radio buttons each ask the style for their own contents rectangle, so the
    // indicator of a check or radio button is left out of the room.
    QStyle::SubElement contents = QStyle::SE_PushButtonContents;
    if (qobject_cast<QCheckBox *>(button))
        contents = QStyle::SE_CheckBoxContents;
    else if (qobject_cast<QRadioButton *>(button))
        contents = QStyle::SE_RadioButtonContents;
    const QRect room = button->style()->subElementRect(contents, &option, button);
    const QFontMetrics fm(button->font());
    // Only the text width is compared; the icon is set on the option so the style can reserve its
    // space in the rectangle.
    const int width = fm.horizontalAdvance(plain(button->text()));
    if (width > room.width() || fm.height() > room.height())
        return QStringLiteral("needs %1x%2 in %3x%4").arg(width).arg(fm.height()).arg(room.width()).arg(room.height());
    return {};
}

// The panel's captions: labels and buttons shown with a text.
QList<QWidget *> captions(QWidget *panel)
{
    QList<QWidget *> list;
    for (QWidget *w : panel->findChildren<QWidget *>()) {
        // Visibility relative to the panel leaves out controls the panel itself hides, even before
        // the panel is shown.
        if (!w->isVisibleTo(panel))
            continue;
        if (auto *label = qobject_cast<QLabel *>(w); label && !label->text().trimmed().isEmpty())
            list << w;
        else if (auto *button = qobject_cast<QAbstractButton *>(w); button && !button->text().trimmed().isEmpty())
            list << w;
    }
    return list;
}

QString nameOf(QWidget *w)
{
    QString text;
    if (auto *label = qobject_cast<QLabel *>(w))
        text = label->text();
    else if (auto *button = qobject_cast<QAbstractButton *>(w))
        text = button->text();
    // Object name plus the first 40 characters of the caption, used only in failure messages.
    return w->objectName() + QStringLiteral(" \"") + text.left(40) + QStringLiteral("\"");
}

} // namespace

class TestLargeText : public QObject {
    Q_OBJECT
    PanelsFixture fx;

    QFrame *panelNamed(const QString &name)
    {
        Pannelli &p = fx.panels();
        const std::map<QString, QFrame *> panels = {{"colori", p.colori}, {"scansione", p.scansione}, {"voce", p.voce},
                                                    {"info", p.info},     {"sensori", p.sensori},     {"bambini", p.bambini}};
        // at() throws for an unknown name; the data rows use only these six.
        return panels.at(name);
    }

    FormColora *openOn(QScreen *screen)
    {
        // Every screen opens on the same three-region drawing, so the rows differ only in display
        // size.
        fx.chooseDrawing(QStringLiteral(FIXTURES_DIR "/fixtures/swf/regions3.swf"));
        auto *form = new FormColora;
        // Handing the form to the fixture lets cleanup close it like any other screen.
        fx.form = form;
        form->setScreen(screen);
        form->move(screen->geometry().topLeft());
        form->show();
        // Waits up to five seconds for more than one colour cell to exist and for Picture1 to be
        // hidden. On timeout it returns null, which makes the caller's check fail.
        if (!QTest::qWaitFor([form] { return form->LabelColori.size() > 1 && !form->Picture1->isVisible(); }, 5000))
            return nullptr;
        return form;
    }

private slots:
    void init()
    {
        fx.resetAll();
        ScanOptions = {};
    }
    void cleanup() { fx.closeScreen(); }

    void captionsGrowAndFit_data()
    {
        QTest::addColumn<int>("screenIndex");
        QTest::addColumn<QString>("panel");
        const auto screens = QGuiApplication::screens();
        for (int i = 0; i < screens.size(); ++i) {
            const QSize s = screens[i]->size();
            for (const char *panel : {"colori", "scansione", "voce", "info", "sensori", "bambini"})
                QTest::addRow("%dx%d %s", s.width(), s.height(), panel) << i << QString::fromLatin1(panel);
        }
    }
    void captionsGrowAndFit()
    {
        QFETCH(int, screenIndex);
        QFETCH(QString, panel);
        QScreen *screen = QGuiApplication::screens().at(screenIndex);
        FormColora *form = openOn(screen);
        QVERIFY(form);
        // The screen must fill the display it was placed on, since the factor is taken from its
        // client area.
        QCOMPARE(form->geometry(), screen->geometry());
        QFrame *frame = panelNamed(panel);
        apriSopra(frame);
        QVERIFY(PanelsFixture::coversScreen(frame));

        // Off: the design sizes, as the panel's code gives them.
        const QList<QWidget *> list = captions(frame);
        QVERIFY(!list.isEmpty());
        std::map<QWidget *, double> design;
        // Sizes are read before the option is turned on, while the captions still have their
        // design sizes; fonts set in pixels read -1 here.
        for (QWidget *w : list)
            design[w] = w->font().pointSizeF();

        ScanOptions.LargeText = 1;
        form->adattaScritte();
        const QSize area = form->Client->size();
        // The factor compares the client area with 1024 × 768 and never drops below 1. A 1920 ×
        // 1080 area gives min(1.875, 1.406) = 1.406, while on a 1024 × 768 display the client area
        // is no larger, so the factor stays at 1 and the captions keep their design sizes.
        const double factor = std::max(1.0, std::min(area.width() / 1024.0, area.height() / 768.0));
        if (screen->size().width() >= 1920)
            QVERIFY2(factor > 1.3, qPrintable(QString::number(factor)));
        for (QWidget *w : list) {
            const QString why = cut(w);
            QVERIFY2(why.isEmpty(), qPrintable(nameOf(w) + QStringLiteral(": ") + why));
            // Fonts in pixels follow their controls by themselves and are not grown again.
            if (design[w] <= 0)
                continue;
            // Point sizes must match design size times factor to within 0.05 pt, which absorbs
            // rounding of the stored size.
            QVERIFY2(qAbs(w->font().pointSizeF() - design[w] * factor) < 0.05,
                     qPrintable(nameOf(w) + QStringLiteral(": %1 pt, design %2").arg(w->font().pointSizeF()).arg(design[w])));
        }

        // Off again: back at the design sizes.
        ScanOptions.LargeText = 0;
        // Each caption must return exactly to its design size, so repeated calls do not compound
        // the change.
        form->adattaScritte();
        for (QWidget *w : list)
            QCOMPARE(w->font().pointSizeF(), design[w]);
    }

    // The colouring screen's menu bar and its menus take the style's menu font, not the
    // screen's: they grow by the same factor, the bar stays tall enough for its captions, and
    // both go back to the style's size.
    void menusGrowWithTheScreen()
    {
        QScreen *screen = QGuiApplication::screens().constLast();
        FormColora *form = openOn(screen);
        QVERIFY(form);
        // The bar and two of its menus are each checked against their own starting size.
        const QList<QWidget *> menus{form->MenuBar, form->mnuDisegni, form->mnuImposta};
        std::map<QWidget *, double> design;
        for (QWidget *w : menus) {
            QVERIFY(w);
            design[w] = w->font().pointSizeF();
        }
        ScanOptions.LargeText = 1;
        form->adattaScritte();
        const QSize area = form->Client->size();
        const double factor = std::max(1.0, std::min(area.width() / 1024.0, area.height() / 768.0));
        QVERIFY2(factor > 1.3, qPrintable(QString::number(factor)));
        for (QWidget *w : menus)
            QVERIFY2(qAbs(w->font().pointSizeF() - design[w] * factor) < 0.05,
                     qPrintable(nameOf(w) + QStringLiteral(": %1 pt, design %2").arg(w->font().pointSizeF()).arg(design[w])));
        // The layout gives the bar its new height once its events are through.
        QTRY_VERIFY(form->MenuBar->height() >= QFontMetrics(form->MenuBar->font()).height());

        ScanOptions.LargeText = 0;
        form->adattaScritte();
        for (QWidget *w : menus)
            QCOMPARE(w->font().pointSizeF(), design[w]);
    }

    // The switches panel's own check box and its young child's preset change the captions
    // at once, without closing the panel.
    void switchesPanelAppliesItAtOnce()
    {
        QScreen *screen = QGuiApplication::screens().constLast();
        FormColora *form = openOn(screen);
        QVERIFY(form);
        FrameSensori *panel = fx.panels().sensori;
        panel->mnuSensori_Click();
        const double before = panel->Chiudi->font().pointSizeF();
        // The control is looked up by the option's name and must be a check box that starts
        // unticked.
        auto *box = qobject_cast<QCheckBox *>(panel->controllo(QStringLiteral("LargeText")));
        QVERIFY(box);
        QVERIFY(!box->isChecked());
        box->click();
        QCOMPARE(ScanOptions.LargeText, 1);
        // On this display the close button's caption is expected to grow to more than twice its
        // earlier size.
        QVERIFY2(panel->Chiudi->font().pointSizeF() > before * 2, qPrintable(QString::number(panel->Chiudi->font().pointSizeF())));
        // Defaults turn the option off, and the caption returns exactly to its earlier size.
        panel->Predefiniti->click();
        QCOMPARE(ScanOptions.LargeText, 0);
        QCOMPARE(panel->Chiudi->font().pointSizeF(), before);
        // The young child preset turns the option on again and ticks the box to match.
        panel->BambinoPiccolo->click();
        QCOMPARE(ScanOptions.LargeText, 1);
        QVERIFY(box->isChecked());
        QVERIFY(panel->Chiudi->font().pointSizeF() > before * 2);
    }
};

TINGOLO_TEST_MAIN_WITH_DISPLAYS(TestLargeText, QSize(1024, 768), QSize(1920, 1080), QSize(3840, 2160))
#include "tst_largetext.moc"
