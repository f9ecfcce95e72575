#include "SvgImage.h"

#include "AccessibleControls.h"

#include <QPainter>
#include <QSvgRenderer>

SvgImage::SvgImage(const QString &name, QWidget *parent, Fit fit)
    : QWidget(parent)
    , m_name(name)
{
    hideFromReaders(this); // a picture: the control around it carries the name
    auto *picture = new QSvgRenderer(picturePath(name), this);
    if (picture->isValid()) {
        picture->setAspectRatioMode(fit == Fit::Stretch ? Qt::IgnoreAspectRatio : Qt::KeepAspectRatio);
        m_picture = picture;
    } else {
        delete picture; // a missing picture leaves the control empty
    }
}

void SvgImage::paintEvent(QPaintEvent *)
{
    if (!m_picture)
        return;
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    m_picture->render(&p, rect());
}

QString picturePath(const QString &name) { return QStringLiteral(":/pictures/%1.svg").arg(name); }
