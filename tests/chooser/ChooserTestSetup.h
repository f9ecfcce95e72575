#pragma once
// A chooser screen over a temporary program folder of real drawings, the half-second
// settle skipped, and a colouring screen that records its openings.

#include "widgets/ArrowImage.h"
#include "FixtureDrawings.h"
#include "ViewPoint.h"
#include "chooser/FormScegli.h"
#include "widgets/PictureBox.h"
#include "app/Attendi.h"
#include "state/Catalogue.h"
#include "state/ProgramFolder.h"
#include "app/Screens.h"
#include "state/Settings.h"
#include "view/DrawingView.h"

#include <QTemporaryDir>
#include <QTest>

#include <functional>
#include <memory>

inline int colourDistance(const QColor &a, const QColor &b)
{
    return std::abs(a.red() - b.red()) + std::abs(a.green() - b.green()) + std::abs(a.blue() - b.blue());
}

struct ChooserTestSetup {
    QTemporaryDir folder;
    int waits = 0;              // page loads seen through their settle time
    int colouringOpened = 0;    // colouring screens made
    std::function<void()> duringWait; // runs inside each settle time
    std::unique_ptr<FormScegli> form;

    bool prepare(int drawings)
    {
        if (!folder.isValid() || !fillDrawingFolder(folder.path(), drawings))
            return false;
        setProgramFolder(folder.path());
        ElencaDisegni();
        ImpostazioniPredefinite();
        ShownPage = 0;
        SelectedDrawing = 0;
        setAttendiForTests([this](double seconds) {
            if (seconds == 0.5)
                ++waits;
            if (duringWait)
                duringWait();
        });
        setColouringScreenFactory([this] {
            ++colouringOpened;
            auto *w = new QWidget;
            w->setAttribute(Qt::WA_DeleteOnClose);
            w->resize(200, 200);
            return w;
        });
        return true;
    }

    // Creates the screen and makes it the active window, which loads the first page.
    bool start()
    {
        form = std::make_unique<FormScegli>();
        form->show();
        return QTest::qWaitForWindowActive(form.get());
    }

    ~ChooserTestSetup()
    {
        form.reset();
        setAttendiForTests({});
        setColouringScreenFactory({});
    }

    QString shownMovie(int slot) const { return form->ShockwaveFlash1(slot)->movie(); }
    int shownThumbnails() const
    {
        int n = 0;
        for (int s = 0; s < FormScegli::ThumbnailCount; ++s)
            n += form->isCellShown(s);
        return n;
    }
};
