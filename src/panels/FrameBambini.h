#pragma once
// "Bambini..." (Ctrl+B): the children's profiles for a helper. Add a child (name, starting
// from the machine's settings), rename, give a picture (one of the program's own, or any PNG
// or JPEG, scaled and stored in the child's folder), copy another child's settings, remove
// (to the trash, after a question naming the child). The settings scan reaches it all but the
// removal and what needs typing or a file dialog.

#include "state/Profiles.h"

#include <QFrame>
#include <QList>

class QComboBox;
class QLabel;
class QPushButton;
class SchermoColora;

class FrameBambini : public QFrame {
    Q_OBJECT
public:
    FrameBambini(SchermoColora &schermo, QWidget *area);

    QComboBox *Bambino = nullptr;      // the child the buttons act on
    QLabel *Immagine = nullptr;        // the child's picture
    QPushButton *Aggiungi = nullptr;
    QPushButton *Rinomina = nullptr;
    QPushButton *ScegliFile = nullptr; // a picture from a file
    QComboBox *Figure = nullptr;       // the program's own pictures
    QComboBox *CopiaDa = nullptr;
    QPushButton *Copia = nullptr;
    QPushButton *Togli = nullptr;
    // The open drawing starts again: for a switch user through the settings scan (the mouse
    // has "Ricomincia" in the "Disegni" menu).
    QPushButton *Ricomincia = nullptr;
    QPushButton *Chiudi = nullptr;

    // The program's pictures a child may take.
    static QStringList figure();

    void mnuBambini_Click();
    void Aggiungi_Click();
    void Rinomina_Click();
    void ScegliFile_Click();
    void Figura_Click(int index);
    void Copia_Click();
    void Togli_Click();
    void Ricomincia_Click();
    void Chiudi_Click();

    // The children as listed now, in the order of Bambino.
    const QList<Profile> &bambini() const { return m_profiles; }
    // Lists the children again, selecting the one in the given folder when it is there.
    void elenca(const QString &folder = QString());

private:
    std::optional<Profile> scelto() const;
    void mostraScelto();
    void avvisa(const QString &text);
    void metti(const ProfileResult &result);
    // The picture as PNG bytes at most 256 pixels on its long side; empty when it cannot be read.
    static QByteArray rimpicciolita(const QImage &image);

    SchermoColora &m_schermo;
    QList<Profile> m_profiles;
};
