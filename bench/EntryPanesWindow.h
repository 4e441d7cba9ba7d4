// A small stand-in for the main window used by the bench programs: the time
// fields, the entry list in its group box, the dialogue-field grid and the
// entry text editor, wired to one editor through the current-entry refresh.
#pragma once

#include "core/EditLock.h"
#include "core/ProcessRoutines.h"
#include "editor/Editor.h"
#include "editor/EditorHosts.h"
#include "ui/shell/EntryEditorPane.h"
#include "ui/shell/EntryListPane.h"
#include "ui/shell/EntryListView.h"
#include "ui/shell/EntryViewRefresh.h"

#include <QCoreApplication>
#include <QFileInfo>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QTableWidget>
#include <QVBoxLayout>
#include <QWidget>

// Private settings folders, so that a bench run never touches the user's.
inline void UsePrivateSettings(const QString& Folder)
{
    qputenv("XDG_CONFIG_HOME", (Folder + QStringLiteral("/config")).toUtf8());
    qputenv("XDG_DATA_HOME", (Folder + QStringLiteral("/data")).toUtf8());
    qputenv("XDG_CACHE_HOME", (Folder + QStringLiteral("/cache")).toUtf8());
}

// The edit lock knows this program as the only instance.
inline void ClaimAsOnlyInstance()
{
    SetInstanceProgramNames({QFileInfo(QCoreApplication::applicationFilePath()).fileName()});
    SetOwnMainWindowHandle(4444);
}

class EntryPanesWindow : public QWidget {
public:
    explicit EntryPanesWindow(Editor& Ed)
        : list(new EntryListPane(Ed, this))
        , editor(new EntryEditorPane(Ed, this))
        , from(new QLineEdit(this))
        , to(new QLineEdit(this))
        , duration(new QLabel(this))
        , grid(new QTableWidget(2, 7, this))
        , refresh(Ed, list->SubTitleBrowListBox(), editor, list)
        , ed(Ed)
    {
        setWindowTitle(QStringLiteral("Lumetra 9.1"));
        from->setObjectName(QStringLiteral("FromMaskEdit"));
        to->setObjectName(QStringLiteral("ToMaskEdit"));
        duration->setObjectName(QStringLiteral("ShowTimeLabel"));
        grid->setObjectName(QStringLiteral("DialogStringGrid"));
        for (QLineEdit* e : {from, to}) {
            e->setInputMask(QStringLiteral("00:00:00,000;_"));
            e->setText(QStringLiteral("00:00:00,000"));
        }
        auto* times = new QHBoxLayout;
        times->addWidget(new QLabel(QStringLiteral("显示"), this));
        times->addWidget(from);
        times->addWidget(new QLabel(QStringLiteral("隐藏"), this));
        times->addWidget(to);
        times->addWidget(new QLabel(QStringLiteral("持续"), this));
        times->addWidget(duration);
        times->addStretch();

        const QStringList captions = {QStringLiteral("样式"), QStringLiteral("层"),
                                      QStringLiteral("左边距"), QStringLiteral("右边距"),
                                      QStringLiteral("垂直边距"), QStringLiteral("说话人"),
                                      QStringLiteral("特效")};
        for (int c = 0; c < captions.size(); ++c)
            grid->setItem(0, c, new QTableWidgetItem(captions[c]));
        grid->horizontalHeader()->hide();
        grid->verticalHeader()->hide();
        grid->horizontalHeader()->setStretchLastSection(true);
        grid->setFixedHeight(2 * grid->verticalHeader()->defaultSectionSize() + 4);

        auto* layout = new QVBoxLayout(this);
        layout->addLayout(times);
        layout->addWidget(list, 3);
        layout->addWidget(grid);
        layout->addWidget(editor, 1);
        // The time fields show the editor's calibration values, as the
        // window's time panel does.
        QObject::connect(&Ed.TimeCheck, &TimeCalibration::Changed, this, [this, &Ed] {
            from->setText(Ed.TimeCheck.FromMaskEdit);
            to->setText(Ed.TimeCheck.ToMaskEdit);
            duration->setText(Ed.TimeCheck.ShowTimeLabel);
        });
        refresh.SetDialogStringGrid(grid);
        // The editor's commands act on this window's entry editor.
        Ed.SetHosts({.EntryEditor = editor});
    }
    ~EntryPanesWindow() override { ed.SetHosts({}); }

    EntryListView* view() const { return list->SubTitleBrowListBox(); }

    EntryListPane* list;
    EntryEditorPane* editor;
    QLineEdit* from;
    QLineEdit* to;
    QLabel* duration;
    QTableWidget* grid;
    EntryViewRefresh refresh;
    Editor& ed;
};
