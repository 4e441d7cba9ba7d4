// What the user is to be told about the settings store since the last call,
// one Chinese text each: store files found damaged (and set aside), and,
// once per run, changes that could not be saved (a full disk, a folder
// without rights). The list is emptied.
#pragma once

#include <QStringList>

QStringList TakeRegistryNotices();
// Whether there is anything to take.
bool RegistryNoticesWaiting();
