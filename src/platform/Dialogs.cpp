#include "Dialogs.h"

#include <QMessageBox>

namespace {

class QtDialogs final : public Dialogs {
public:
    void message(QWidget *owner, const QString &text, const QString &title, MessageIcon icon) override
    {
        QMessageBox box(owner);
        box.setWindowTitle(title);
        box.setText(text);
        box.setIcon(icon == MessageIcon::Critical  ? QMessageBox::Critical
                    : icon == MessageIcon::Warning ? QMessageBox::Warning
                                                   : QMessageBox::Information);
        box.setStandardButtons(QMessageBox::Ok);
        box.exec();
    }
};

Dialogs *&replacement()
{
    static Dialogs *d = nullptr;
    return d;
}

} // namespace

Dialogs &dialogs()
{
    static QtDialogs real;
    return replacement() ? *replacement() : real;
}

void setDialogs(Dialogs *r) { replacement() = r; }
