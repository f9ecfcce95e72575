#pragma once
// The modal dialogs of the program behind one seam, so that tests can answer them.

#include <QString>

class QWidget;

enum class MessageIcon { Information, Warning, Critical };

class Dialogs {
public:
    virtual ~Dialogs() = default;
    // A message box with a single OK button; returns when it is closed.
    virtual void message(QWidget *owner, const QString &text, const QString &title, MessageIcon icon) = 0;
};

// The dialogs in use: the real ones unless a test installed its own.
Dialogs &dialogs();
// Installs a replacement (not owned); nullptr restores the real dialogs.
void setDialogs(Dialogs *replacement);
