// What every test program sets up around its tests: private config, data
// and cache folders for the run (no test reads or writes the real user's
// files), and before each test a fresh, empty settings store and the batch
// flag off, so that nothing one test stores or switches on reaches the next.
#pragma once

#include "core/MsgBox.h"
#include "platform/Registry.h"

#include <QString>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <memory>

namespace testsupport {

// Points the XDG folders into Home; false when Home could not be made.
inline bool UsePrivateHome(const QTemporaryDir& Home)
{
    if (!Home.isValid())
        return false;
    qputenv("XDG_CONFIG_HOME", (Home.path() + "/config").toUtf8());
    qputenv("XDG_DATA_HOME", (Home.path() + "/data").toUtf8());
    qputenv("XDG_CACHE_HOME", (Home.path() + "/cache").toUtf8());
    qputenv("LUMETRA_TEST_HOME", Home.path().toUtf8());
    return true;
}

class FreshTestState : public ::testing::EmptyTestEventListener {
public:
    explicit FreshTestState(const QString& Home) : home_(Home) {}

private:
    void OnTestStart(const ::testing::TestInfo&) override
    {
        store_ = std::make_unique<RegistryFolderScope>(home_ + QStringLiteral("/settings-") + QString::number(++count_));
    }
    void OnTestEnd(const ::testing::TestInfo&) override { store_.reset(); }

    QString home_;
    int count_ = 0;
    std::unique_ptr<RegistryFolderScope> store_;
};

} // namespace testsupport
