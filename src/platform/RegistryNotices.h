// What the user is to be told about the settings store: store files found
// damaged (and set aside) since the last call, one Chinese text each; the
// list is emptied.
#pragma once

#include <QStringList>

QStringList TakeRegistryDamageNotices();
