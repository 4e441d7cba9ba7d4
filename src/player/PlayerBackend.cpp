/*
 * Formats a film's data as one comma-joined text, with the rate in whole thousandths (29.97 gives
 * 29970).
 */
#include "player/PlayerBackend.h"

#include <QtMath>

QString MediaInfoReply(qint64 LengthMs, double Fps, const QString& Path, int Width, int Height)
{
    return QString::number(LengthMs) + u',' + QString::number(qRound64(Fps * 1000)) + u',' + Path + u',' +
           QString::number(Width) + u',' + QString::number(Height);
}

#include "moc_PlayerBackend.cpp"
