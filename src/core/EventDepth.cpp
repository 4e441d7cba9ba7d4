/*
 * Counts the live HandlingEvents objects of each thread and adds that count to the thread's Qt
 * loop level.
 */
#include "core/EventDepth.h"

#include <QThread>

namespace {

thread_local int handling = 0;

} // namespace

int EventDepth()
{
    return QThread::currentThread()->loopLevel() + handling;
}

int HandlingEventsDepth()
{
    return handling;
}

HandlingEvents::HandlingEvents()
{
    ++handling;
}

HandlingEvents::~HandlingEvents()
{
    --handling;
}
