// What the media-properties dialog lists of a TMediaProperties record: one
// row per field (caption and value as shown) and the stream lines.
#pragma once

#include "player/MediaProperties.h"

#include <QList>
#include <QString>

struct PropertyRow {
    QString Caption; // an interface text
    QString Value;   // shown as it is (file names are never converted)
};

// The rows in the dialog's order; a value the record does not have (a zero
// size or rate) is an empty text.
QList<PropertyRow> MediaPropertiesRows(const TMediaProperties& Media);
// The video, audio and subtitle stream lines, in that order, without their
// line ends.
QStringList MediaStreamLines(const TMediaProperties& Media);
