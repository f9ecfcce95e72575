#include "FormScegli.h"

FormScegli::FormScegli(QWidget *parent)
    : QWidget(parent)
{
    setObjectName(QStringLiteral("FormScegli"));
    setWindowTitle(QStringLiteral("Tingolo"));
    setAutoFillBackground(true);
    QPalette p = palette();
    p.setColor(QPalette::Window, Qt::black);
    setPalette(p);
}

FormScegli *formScegli()
{
    static FormScegli *form = nullptr;
    if (!form)
        form = new FormScegli;
    return form;
}
