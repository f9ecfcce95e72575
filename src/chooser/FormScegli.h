#pragma once
#include <QWidget>

// The chooser screen: the first screen, kept for the whole run.
class FormScegli : public QWidget {
    Q_OBJECT
public:
    explicit FormScegli(QWidget *parent = nullptr);
};

// The one chooser screen of the process, created on first use.
FormScegli *formScegli();
