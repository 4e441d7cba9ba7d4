// The explanations of the main window's commands, options, menus and work
// areas that the status bar shows for the hint under the mouse (and the
// shortcut pages and the batch command list for a chosen command): the
// fixed table of the resources, the look-up by current hint with its
// templates and the file-properties sentence, and the fitting of a text
// into the status bar's hint panel.
#pragma once

#include <QList>
#include <QString>
#include <QStringList>

#include <functional>

class Editor;

// One row of the table: the components it explains (an action, a menu, a
// tool bar or a control, by name), the design hint of a component that is
// not an action ('' for actions, whose current hint counts), the text, and
// for the play command the text while the player window is open.
struct ExplanationRow {
    QStringList Keys;
    QString Hint;
    QString Text;
    QString PlayingText;
};

// The rows in their order of evaluation.
const QList<ExplanationRow>& ExplanationTable();

// The hint of a menu, tool bar or control of the table, in the interface
// language; '' for a name the table does not key with its own hint. The
// window gives these components this hint.
QString ComponentHint(const QString& Name);

// The hints of the menu items the window makes at start-up, each family in
// index order: the code-page items, the items of both tool-bar menus, the
// recent-file items of the reopen menu and of its pop-up.
struct GeneratedHintSet {
    QStringList CodePageItems;
    QStringList ToolBarItems;
    QStringList OpenFileItems;
    QStringList OpenFilePopUpItems;
};

// The explanation of the hint MenuID ('' counts as the window's own hint
// "Blank"), in the interface language: the text of the last row whose
// component has that hint now (templates filled in), else of a matching
// generated item, else the sentence on the open file's encoding and kind.
QString GetExplainText(const Editor& Ed, const QString& MenuID, const GeneratedHintSet& Generated = {});

// The status bar's hint panel: " " + Hint cut after the first character
// that reaches the panel's width less three blanks; Overflow when the whole
// text is at least as wide as the panel. TextWidth measures in the panel's font.
struct StatusBarHintState {
    QString Text;
    bool Overflow = false;
};
StatusBarHintState FitStatusBarHint(const QString& Hint, int PanelWidth,
                                const std::function<int(const QString&)>& TextWidth);
