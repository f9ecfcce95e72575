#include "SpeechEnvironment.h"

#include <QByteArray>
#include <QtGlobal>

#ifdef Q_OS_UNIX
#include <locale.h>
#endif

bool useLocaleTheSpeechServerAccepts()
{
#ifdef Q_OS_UNIX
    // The same look-up the server makes with setlocale(LC_ALL, ""), without changing ours.
    if (const locale_t usable = ::newlocale(LC_ALL_MASK, "", locale_t(nullptr))) {
        ::freelocale(usable);
        return false;
    }
    qputenv("LC_ALL", QByteArrayLiteral("C.UTF-8"));
    return true;
#else
    return false;
#endif
}
