// The override-code editor's window tests: the running program with a
// small script open, the editor opened from its menu.
#pragma once

#include "ui/script/ModifyForm.h"
#include "ui/shell/MainForm.h"

#include "common/MainFormSupport.h"
#include "common/TestSupport.h"
#include "core/EntrySelection.h"
#include "editor/Editor.h"
#include "platform/Registry.h"

#include <QAction>
#include <QCoreApplication>
#include <QFile>
#include <QTemporaryDir>
#include <QTextEdit>

#include <gtest/gtest.h>

#include <memory>

// Runs each test on a private copy of a four-entry script in a fully started program. Current
// makes one entry both current and the sole selection, Open then triggers a menu action and
// returns the editor, and TearDown closes the editor before the window goes.
class ModifyFormTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        file = files.filePath(QStringLiteral("entry_panes.ass"));
        ASSERT_TRUE(QFile::copy(testsupport::FixturePath("entry_panes.ass"), file));
        w = testsupport::StartMainForm({QStringLiteral("lumetra"), file});
        ASSERT_EQ(ed().Doc.Count(), 4);
        ed().Undo.InitUndoState();
    }
    void TearDown() override
    {
        if (form())
            form()->close();
        testsupport::Settle();
        // A deferred delete is not carried out by ordinary event processing at this level, so it
        // is sent explicitly while the main window still exists.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        w.reset();
    }

    Editor& ed() { return w->editor(); }
    QTextEdit* pane() { return w->findChild<QTextEdit*>(QStringLiteral("SubTitleRichEdit")); }
    // TearDown also runs when SetUp stopped early, so the window may be null here.
    TModifyForm* form() { return w ? w->findChild<TModifyForm*>() : nullptr; }
    void Current(int Index)
    {
        ed().Doc.Selection.ClearListBoxSelect();
        ed().Doc.Selection.SetItemIndex(Index);
        ed().Doc.Selection.SetSelected(Index, true);
        testsupport::Settle();
    }
    // Opens the editor as the menu does.
    TModifyForm* Open(const QString& ActionName)
    {
        // Refreshes the enabled states after the selection changed; a disabled action would ignore
        // the trigger.
        ed().Actions.UpdateAll();
        QAction* a = w->action(ActionName);
        EXPECT_NE(a, nullptr);
        if (!a)
            return nullptr;
        EXPECT_TRUE(a->isEnabled());
        a->trigger();
        testsupport::Settle();
        return form();
    }

    QTemporaryDir config, files;
    RegistryFolderScope store{config.path()};
    QString file;
    std::unique_ptr<TMainForm> w;
};
