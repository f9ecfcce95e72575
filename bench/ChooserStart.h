#pragma once
// The chooser shown and active, as the program shows it at start.

#include "chooser/FormScegli.h"

#include <QTest>

#include <memory>

inline std::unique_ptr<FormScegli> startChooser()
{
    auto form = std::make_unique<FormScegli>();
    form->show();
    if (!QTest::qWaitForWindowActive(form.get()))
        qFatal("the chooser did not become active");
    return form;
}
