#pragma once
// What the panel tests share: a colouring screen on a real three-region drawing, with the
// dialogs, speech and sounds answered at their seams, and helpers to look at the screen.

#include "ColouringFixture.h"
#include "app/ExitSequence.h"
#include "panels/Pannelli.h"

#include <QFile>
#include <QMouseEvent>
#include <QTimer>
#include <QWidget>

struct PanelsFixture : ColouringFixture {
    QPointer<FormColora> form;
    QStringList trace; // every call that reached the drawing views

    // A fresh screen on regions3.swf with the settings as they are now.
    FormColora *openScreen()
    {
        chooseDrawing(QStringLiteral(FIXTURES_DIR "/fixtures/swf/regions3.swf"));
        form = open();
        if (form)
            form->Disegno().setTrace([this](const QString &line) { trace << line; });
        trace.clear();
        waits.clear();
        return form;
    }
    void closeScreen()
    {
        delete form;
        setProcessEndForTests({});
    }
    Pannelli &panels() { return form->pannelli(); }

    // Fresh defaults and empty answer queues.
    void resetAll()
    {
        reset();
        dialogsSeen.colourAnswers.clear();
        dialogsSeen.fileAnswers.clear();
        dialogsSeen.inputAnswers.clear();
        dialogsSeen.prompts.clear();
        dialogsSeen.fileRequests.clear();
        dialogsSeen.colourRequests = 0;
        trace.clear();
    }

    // The panel lies over the whole inner area of the screen, in front of everything else.
    static bool coversScreen(QWidget *panel)
    {
        QWidget *area = panel->parentWidget();
        return !panel->isHidden() && panel->geometry() == area->rect() && area->children().constLast() == panel;
    }
    // Paints of the regions' interiors (either view): what would wipe the child's colouring.
    QStringList regionPaints() const
    {
        QStringList paints;
        for (const QString &line : trace)
            if (line.contains(QLatin1String(" paint ")) && line.contains(QLatin1String(".i ")))
                paints << line;
        return paints;
    }
    // The settings file's bytes, or "absent".
    static QByteArray settingsFile()
    {
        QFile f(SettingsFilePath);
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArrayLiteral("absent");
    }

    static void release(QWidget *w, Qt::MouseButton button)
    {
        QTest::mousePress(w, button, {}, w->rect().center());
        QTest::mouseRelease(w, button, {}, w->rect().center());
    }
};

// The three input methods as the rows of a data table, in the column "mode".
inline void inputModeRows()
{
    QTest::addColumn<int>("mode");
    QTest::newRow("mouse") << 0;
    QTest::newRow("manual") << 1;
    QTest::newRow("automatic") << 2;
}
