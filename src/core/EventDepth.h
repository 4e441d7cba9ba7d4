// How deep the program is in events it lets in while it works: the event
// loops running on the main thread (the main one, a dialog's, a wait's) and
// the places that handle pending events in the middle of work (a progress
// step, the batch log). Work that notes the depth as it starts knows by a
// greater one that it runs from an event that came in meanwhile.
#pragma once

// The depth now (main thread).
int EventDepth();

// How many places that handle pending events in the middle of work are
// under way now (main thread): above 0, whatever runs came in through one.
int HandlingEventsDepth();

// Marks a place that handles pending events itself (processEvents) for as
// long as it lives.
class HandlingEvents {
public:
    HandlingEvents();
    ~HandlingEvents();
    HandlingEvents(const HandlingEvents&) = delete;
    HandlingEvents& operator=(const HandlingEvents&) = delete;
};
