/*
 * Shows a dialog in which each dialogue field has a search criterion and an optional replacement,
 * then runs the search with what was set. The constructor builds one grid row per field and stores
 * its controls under the column number, which is also the index into TSearchScriptParams::Fields.
 * Ticks go through update(), which enables the controls that count, and Params() reads them back.
 * SearchScriptCommand() fills the dialog with the script's style names and the default search
 * values, and starts the run only after OK.
 */
#include "ui/script/SearchScriptForm.h"

#include "core/MsgBox.h"
#include "script/ScriptStyles.h"
#include "editor/Editor.h"
#include "ui/common/DialogHost.h"
#include "ui/common/WindowCommands.h"

#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QCompleter>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QRegularExpressionValidator>
#include <QVBoxLayout>

namespace {

// Reads either kind of control the grid holds. The unchecked cast relies on the constructor
// storing only combo boxes (row 0) and line edits (the other rows); a third kind of control needs
// its own branch here.
QString Text(const QWidget* W)
{
    if (auto* c = qobject_cast<const QComboBox*>(W))
        return c->currentText();
    return static_cast<const QLineEdit*>(W)->text();
}

} // namespace

TSearchScripTForm::TSearchScripTForm(QWidget* Parent, const QStringList& StyleNames, const TSearchScriptParams& Start,
                                     QAction* FindInSelected)
    : DialogForm(Parent)
{
    setWindowTitle(QStringLiteral("查找/替换对话行字段"));
    auto* layout = new QVBoxLayout(this);
    auto* select = new QGroupBox(QStringLiteral(" 查找以下符合条件及范围的字幕 "), this);
    auto* selectRow = new QHBoxLayout(select);
    AndRadioButton = new QRadioButton(QStringLiteral("匹配下列全部所选字段"), select);
    OrRadioButton = new QRadioButton(QStringLiteral("匹配下列任一所选字段"), select);
    OnlySelectCheckBox = new QCheckBox(QStringLiteral("仅在所选行　查找/替换"), select);
    AndRadioButton->setChecked(true);
    selectRow->addWidget(AndRadioButton);
    selectRow->addWidget(OrRadioButton);
    selectRow->addWidget(OnlySelectCheckBox);
    layout->addWidget(select);
    if (FindInSelected) {
        OnlySelectCheckBox->setChecked(FindInSelected->isChecked());
        // The click switches the main window's command at once, and Params() does not carry this
        // option, so leaving the dialog with Cancel does not switch it back.
        connect(OnlySelectCheckBox, &QCheckBox::clicked, FindInSelected, [FindInSelected] { FindInSelected->trigger(); });
    }

    const char16_t* captions[kDialogGridColumns] = {u"字体样式 Style为", u"字幕层或标记号为 ", u"左边距 MarginL为 ",
                                                    u"右边距 MarginR为", u"纵边距 MarginV为", u"角 色 名 Name 为",
                                                    u"滚动效果Effect含"};
    // Captions and names run in column order, like Fields; the names only form the object names,
    // such as SearchStyle or ReplaceStyleCheckBox.
    const char* names[kDialogGridColumns] = {"Style", "Layer", "MarginL", "MarginR", "MarginV", "Name", "Effect"};
    auto* grid = new QGridLayout;
    auto* digits = new QRegularExpressionValidator(QRegularExpression(QStringLiteral("[0-9.]*")), this);
    for (int c = 0; c < kDialogGridColumns; ++c) {
        CriterionBoxes[c] = new QCheckBox(QString::fromUtf16(captions[c]), this);
        CriterionBoxes[c]->setObjectName(QStringLiteral("%1CheckBox").arg(QLatin1String(names[c])));
        ReplaceBoxes[c] = new QCheckBox(QStringLiteral("且替换为"), this);
        ReplaceBoxes[c]->setObjectName(QStringLiteral("Replace%1CheckBox").arg(QLatin1String(names[c])));
        if (c == 0) {
            auto* s = new QComboBox(this);
            s->setEditable(true);
            s->setInsertPolicy(QComboBox::NoInsert);
            s->addItems(StyleNames);
            // A typed name is searched as typed: the list is offered, never
            // written into the box (注释 is no 注释[1]).
            s->completer()->setCompletionMode(QCompleter::PopupCompletion);
            // A start name missing from the list gives index -1, which selects nothing, so the
            // text is then put into the box by hand.
            s->setCurrentIndex(StyleNames.indexOf(Start.Fields[0].Search));
            if (s->currentIndex() < 0)
                s->setEditText(Start.Fields[0].Search);
            // This box is not editable: a style can be replaced only by one the script has. It
            // starts on the searched style, or empty when that style is not in the list.
            auto* r = new QComboBox(this);
            r->addItems(StyleNames);
            r->setCurrentIndex(s->currentIndex());
            SearchControls[c] = s;
            ReplaceControls[c] = r;
        } else {
            auto* s = new QLineEdit(Start.Fields[c].Search, this);
            auto* r = new QLineEdit(this);
            if (c <= int(DialogGridColumn::MarginV)) {
                s->setValidator(digits);
                r->setValidator(digits);
            }
            SearchControls[c] = s;
            ReplaceControls[c] = r;
        }
        SearchControls[c]->setObjectName(QStringLiteral("Search%1").arg(QLatin1String(names[c])));
        ReplaceControls[c]->setObjectName(QStringLiteral("Replace%1").arg(QLatin1String(names[c])));
        grid->addWidget(CriterionBoxes[c], c, 0);
        grid->addWidget(SearchControls[c], c, 1);
        grid->addWidget(ReplaceBoxes[c], c, 2);
        grid->addWidget(ReplaceControls[c], c, 3);
        connect(CriterionBoxes[c], &QCheckBox::toggled, this, [this] { update(); });
        connect(ReplaceBoxes[c], &QCheckBox::toggled, this, [this] { update(); });
    }
    layout->addLayout(grid);
    auto* buttons = new QHBoxLayout;
    OkButton = new QPushButton(QStringLiteral("确定(&O)"), this);
    CancelButton = new QPushButton(QStringLiteral("取消(&C)"), this);
    OkButton->setObjectName(QStringLiteral("OkButton"));
    buttons->addStretch();
    buttons->addWidget(OkButton);
    buttons->addWidget(CancelButton);
    layout->addLayout(buttons);
    connect(OkButton, &QPushButton::clicked, this, [this] { accept(); });
    connect(CancelButton, &QPushButton::clicked, this, [this] { reject(); });
    // Only the search texts come from Start, no tick does, so this first pass disables every row
    // and OK.
    update();
}

// Hides QWidget::update(), so calls inside this class reach this one and do not repaint. A
// replacement text needs both ticks of its row: with only the criterion ticked, the search control
// and the replace tick are usable and the replacement stays disabled. OK needs at least one
// criterion.
void TSearchScripTForm::update()
{
    bool any = false;
    for (int c = 0; c < kDialogGridColumns; ++c) {
        const bool on = CriterionBoxes[c]->isChecked();
        any = any || on;
        SearchControls[c]->setEnabled(on);
        ReplaceBoxes[c]->setEnabled(on);
        ReplaceControls[c]->setEnabled(on && ReplaceBoxes[c]->isChecked());
    }
    OkButton->setEnabled(any);
}

TSearchScriptParams TSearchScripTForm::Params() const
{
    TSearchScriptParams p;
    p.AllFields = AndRadioButton->isChecked();
    for (int c = 0; c < kDialogGridColumns; ++c) {
        p.Fields[c].Check = CriterionBoxes[c]->isChecked();
        p.Fields[c].Search = Text(SearchControls[c]);
        // A replace tick stays set when its criterion is unticked afterwards, as it is only
        // disabled; testing both keeps such a row from replacing anything.
        p.Fields[c].Replace = p.Fields[c].Check && ReplaceBoxes[c]->isChecked();
        p.Fields[c].ReplaceWith = Text(ReplaceControls[c]);
    }
    return p;
}

void SearchScriptCommand(Editor& ed, DialogHost& Host, WindowCommands& Commands)
{
    TSearchScripTForm dialog(Host.DialogParent(), ScriptStyleNames(ed.Doc.ScriptHeadList()), SearchScriptDefaults(ed),
                             Commands.action(ActionId::Action_FindInSelected));
    const QString caption = InterfaceText(QStringLiteral("查找/替换对话事件字段"));
    dialog.setWindowTitle(caption);
    if (dialog.exec() != QDialog::Accepted) {
        return;
    }
    // exec() has only hidden the dialog, so its controls can still be read here.
    SearchScriptRun(ed, dialog.Params(), caption);
    ed.Host().FocusEntryList();
}

#include "moc_SearchScriptForm.cpp"
