#include "Pictures.h"

#include <QtGlobal>

// Q_INIT_RESOURCE must stand outside any namespace.
static void initPicturesResource()
{
    Q_INIT_RESOURCE(pictures);
}

void initPictures()
{
    initPicturesResource();
}
