#include "ui/script/DialogFieldsPanel.h"

#include "core/MsgBox.h"
#include "script/ScriptStyles.h"
#include "editor/Editor.h"
#include "ui/script/EffectForm.h"
#include "ui/script/SearchScriptForm.h"

#include <QComboBox>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLayout>
#include <QLineEdit>
#include <QPushButton>
#include <QScopedValueRollback>
#include <QSpinBox>
#include <QTableWidget>
#include <QTimer>

namespace {

// The editors show any value a line holds; a typed one beyond the field's
// range is refused when applied.
constexpr int kShownMaximum = 99999;

QSpinBox* NumberEditor(QWidget* Parent, const QString& Name)
{
    auto* s = new QSpinBox(Parent);
    s->setObjectName(Name);
    s->setRange(0, kShownMaximum);
    s->setButtonSymbols(QAbstractSpinBox::NoButtons);
    s->hide();
    return s;
}

} // namespace

DialogFieldsPanel::DialogFieldsPanel(Editor& Ed, QGroupBox* Box, QTableWidget* Grid)
    : QObject(Box), ed_(Ed), box_(Box), grid_(Grid)
{
    buildSearchButton();
    setUpGrid();
    buildEditors();
    connectEditors();
    followDocument();
    CheckDialogStatus();
    GetScriptStyleList();
}

// The search button on the left of the grid.
void DialogFieldsPanel::buildSearchButton()
{
    QGroupBox* Box = box_;
    QTableWidget* Grid = grid_;
    if (QLayout* old = Box->layout()) {
        old->removeWidget(Grid);
        delete old;
    }
    auto* row = new QHBoxLayout(Box);
    row->setContentsMargins(4, 2, 4, 4);
    SearchDialogButton = new QPushButton(InterfaceText(QStringLiteral("查找\n替换")), Box);
    SearchDialogButton->setObjectName(QStringLiteral("SearchDialogButton"));
    SearchDialogButton->setMaximumWidth(40);
    SearchDialogButton->setFocusPolicy(Qt::NoFocus);
    row->addWidget(SearchDialogButton);
    row->addWidget(Grid, 1);
    connect(SearchDialogButton, &QPushButton::clicked, this,
            [this] { ed_.Actions.Execute(ActionId::Action_SearchScript); });
}

void DialogFieldsPanel::setUpGrid()
{
    QTableWidget* Grid = grid_;
    Grid->setRowCount(2);
    Grid->setColumnCount(kDialogGridColumns);
    Grid->setRowHidden(0, true);
    Grid->setEditTriggers(QAbstractItemView::NoEditTriggers);
    Grid->setSelectionMode(QAbstractItemView::NoSelection);
    Grid->setFocusPolicy(Qt::NoFocus);
    // Tab in an editor over a cell leaves the editor (which writes it), as
    // from any other control; the grid would take the key to move its own
    // cell, which it does not show.
    Grid->setTabKeyNavigation(false);
    Grid->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    Grid->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    Grid->horizontalHeader()->setSectionsClickable(true);
    Grid->setCursor(Qt::PointingHandCursor);
    const int widths[kDialogGridColumns] = {89, 64, 63, 63, 63, 89, 130};
    for (int c = 0; c < kDialogGridColumns; ++c)
        Grid->setColumnWidth(c, widths[c]);
}

// The editors that sit over a cell while it is edited.
void DialogFieldsPanel::buildEditors()
{
    QWidget* vp = grid_->viewport();
    StyleComboBox = new QComboBox(vp);
    StyleComboBox->setObjectName(QStringLiteral("StyleComboBox"));
    StyleComboBox->hide();
    LayerAdvTrackBarDropDown = NumberEditor(vp, QStringLiteral("LayerAdvTrackBarDropDown"));
    MarginLAdvTrackBarDropDown = NumberEditor(vp, QStringLiteral("MarginLAdvTrackBarDropDown"));
    MarginRAdvTrackBarDropDown = NumberEditor(vp, QStringLiteral("MarginRAdvTrackBarDropDown"));
    MarginVAdvTrackBarDropDown = NumberEditor(vp, QStringLiteral("MarginVAdvTrackBarDropDown"));
    NameEdit = new QLineEdit(vp);
    NameEdit->setObjectName(QStringLiteral("NameEdit"));
    NameEdit->hide();
    EffecTEdit = new QLineEdit(vp);
    EffecTEdit->setObjectName(QStringLiteral("EffecTEdit"));
    EffecTEdit->hide();
}

void DialogFieldsPanel::connectEditors()
{
    QTableWidget* Grid = grid_;
    connect(StyleComboBox, &QComboBox::activated, this, [this] { Apply(DialogGridColumn::Style); });
    const std::pair<QSpinBox*, DialogGridColumn> spins[] = {
        {LayerAdvTrackBarDropDown, DialogGridColumn::Layer},
        {MarginLAdvTrackBarDropDown, DialogGridColumn::MarginL},
        {MarginRAdvTrackBarDropDown, DialogGridColumn::MarginR},
        {MarginVAdvTrackBarDropDown, DialogGridColumn::MarginV},
    };
    for (const auto& [spin, column] : spins) {
        const DialogGridColumn c = column;
        connect(spin, &QSpinBox::editingFinished, this, [this, c] { Apply(c); });
    }
    connect(NameEdit, &QLineEdit::editingFinished, this, [this] { Apply(DialogGridColumn::Name); });
    connect(EffecTEdit, &QLineEdit::editingFinished, this, [this] { Apply(DialogGridColumn::Effect); });

    connect(Grid, &QTableWidget::cellPressed, this, [this](int R, int C) { SetDialogStringGrid(C, R); });
    connect(Grid->horizontalHeader(), &QHeaderView::sectionClicked, this, [this](int C) { headerClicked(C); });
    connect(&ed_, &Editor::SubtitleFileRead, this, [this] { GetScriptStyleList(); });
    // A value typed into an editor goes into its entry before the current
    // entry moves or a command reads the document, as the entry editor's text.
    connect(&ed_.EntryViews, &CurrentEntryFollower::PendingEditDue, this, [this] { applyPending(); });
}

void DialogFieldsPanel::followDocument()
{
    // The box follows the document's kind, its script head and the
    // selection, once the change that moved them is complete.
    auto* status = new QTimer(this);
    status->setSingleShot(true);
    status->setInterval(0);
    connect(status, &QTimer::timeout, this, &DialogFieldsPanel::CheckDialogStatus);
    // Started once per change: a command that selects entry by entry sends
    // one signal each, and restarting the timer every time costs a timer
    // registration each.
    const auto check = [status] {
        if (!status->isActive())
            status->start();
    };
    connect(&ed_.Doc.Selection, &EntrySelection::SelectionChanged, status, check);
    connect(&ed_.Doc, &Document::DocumentListChanged, status, check);
    connect(&ed_.Doc, &Document::EntriesReset, status, check);
    connect(&ed_, &Editor::SubtitleFileRead, status, check);
    connect(&ed_, &Editor::UndoRestored, status, check);
    connect(&ed_, &Editor::OpenFileListChanged, status, check); // saved as another kind
    connect(&ed_, &Editor::OptionsApplied, status, check);     // the interface's script
}

void DialogFieldsPanel::CheckDialogStatus()
{
    const bool on = DialogGroupEnabled(ed_.Doc);
    if (box_->isEnabled() != on)
        box_->setEnabled(on);
    const QString caption = DialogGroupCaption(ed_.Doc);
    if (box_->title() != caption)
        box_->setTitle(caption);
    QStringList headers;
    for (int c = 0; c < kDialogGridColumns; ++c)
        headers << DialogGridHeader(DialogGridColumn(c), ed_.Doc).replace(QStringLiteral("\\N"), QStringLiteral("\n"));
    for (int c = 0; c < kDialogGridColumns; ++c) {
        QTableWidgetItem* h = grid_->horizontalHeaderItem(c);
        if (!h || h->text() != headers[c])
            grid_->setHorizontalHeaderItem(c, new QTableWidgetItem(headers[c]));
    }
}

QString DialogFieldsPanel::cell(int Col) const
{
    const QTableWidgetItem* item = grid_->item(1, Col);
    return item ? item->text() : QString();
}

QWidget* DialogFieldsPanel::EditorOf(DialogGridColumn Column) const
{
    switch (Column) {
    case DialogGridColumn::Style:
        return StyleComboBox;
    case DialogGridColumn::Layer:
        return LayerAdvTrackBarDropDown;
    case DialogGridColumn::MarginL:
        return MarginLAdvTrackBarDropDown;
    case DialogGridColumn::MarginR:
        return MarginRAdvTrackBarDropDown;
    case DialogGridColumn::MarginV:
        return MarginVAdvTrackBarDropDown;
    case DialogGridColumn::Name:
        return NameEdit;
    default:
        return EffecTEdit;
    }
}

void DialogFieldsPanel::GetScriptStyleList()
{
    const QSignalBlocker block(StyleComboBox);
    StyleComboBox->clear();
    StyleComboBox->addItems(ScriptStyleNames(ed_.Doc.ScriptHeadList()));
}

void DialogFieldsPanel::DialogStringGridTopLeftChanged()
{
    // An editor closed with a value typed into it writes it first (its
    // apply closes the editors in turn).
    if (applyPending())
        return;
    closeEditors();
}

int DialogFieldsPanel::typedColumn() const
{
    if (ed_.Doc.Selection.ItemIndex() != editorEntry_)
        return -1;
    for (int c = 0; c < kDialogGridColumns; ++c) {
        QWidget* editor = EditorOf(DialogGridColumn(c));
        if (editor->isHidden())
            continue;
        // The style box writes as soon as a style is chosen.
        bool typed = false;
        if (auto* spin = qobject_cast<QSpinBox*>(editor))
            typed = spin->value() != shown_.value(spin, -1);
        else if (auto* line = qobject_cast<QLineEdit*>(editor))
            typed = line->isModified();
        return typed ? c : -1;
    }
    return -1;
}

bool DialogFieldsPanel::HasPendingEdit() const
{
    return typedColumn() >= 0;
}

bool DialogFieldsPanel::applyPending()
{
    // Not while undo restores a record (the record wins).
    if (applying_ || !ed_.Undo.CanUndo)
        return false;
    const int column = typedColumn();
    if (column < 0)
        return false;
    Apply(DialogGridColumn(column));
    return true;
}

void DialogFieldsPanel::closeEditors()
{
    GetScriptStyleList();
    {
        const QSignalBlocker block(StyleComboBox);
        StyleComboBox->setCurrentIndex(StyleComboBox->findText(cell(0), Qt::MatchExactly | Qt::MatchCaseSensitive));
    }
    // Hiding a focused editor finishes its editing: its value was written
    // before, or was not typed.
    const QScopedValueRollback<bool> closing(applying_, true);
    for (int c = 0; c < kDialogGridColumns; ++c)
        EditorOf(DialogGridColumn(c))->hide();
    grid_->viewport()->update();
}

void DialogFieldsPanel::SetDialogStringGrid(int ACol, int ARow)
{
    DialogStringGridTopLeftChanged();
    if (ARow == 1 && ACol >= 0 && ACol < kDialogGridColumns && box_->isEnabled()) {
        QWidget* editor = EditorOf(DialogGridColumn(ACol));
        editor->setGeometry(grid_->visualItemRect(grid_->item(1, ACol)).isValid()
                                ? grid_->visualItemRect(grid_->item(1, ACol))
                                : QRect(grid_->columnViewportPosition(ACol), grid_->rowViewportPosition(1),
                                        grid_->columnWidth(ACol), grid_->rowHeight(1)));
        editor->show();
        editor->setFocus();
    }
    editorEntry_ = ed_.Doc.Selection.ItemIndex();
    const QSignalBlocker block(StyleComboBox);
    const int style = StyleComboBox->findText(cell(0), Qt::MatchExactly | Qt::MatchCaseSensitive);
    if (style >= 0)
        StyleComboBox->setCurrentIndex(style);
    for (int c = int(DialogGridColumn::Layer); c <= int(DialogGridColumn::MarginV); ++c) {
        auto* spin = static_cast<QSpinBox*>(EditorOf(DialogGridColumn(c)));
        const int value = cell(c).toInt();
        // Its length first: a shorter one would cut the value shown.
        const int length = DialogGridMaxLength(DialogGridColumn(c), value);
        if (auto* text = spin->findChild<QLineEdit*>())
            text->setMaxLength(length > 0 ? length : 32767);
        spin->setValue(value);
        shown_[spin] = spin->value();
    }
    NameEdit->setText(cell(5));
    EffecTEdit->setText(cell(6));
    for (QWidget* w : {static_cast<QWidget*>(LayerAdvTrackBarDropDown), static_cast<QWidget*>(MarginLAdvTrackBarDropDown),
                       static_cast<QWidget*>(MarginRAdvTrackBarDropDown), static_cast<QWidget*>(MarginVAdvTrackBarDropDown)})
        static_cast<QSpinBox*>(w)->selectAll();
    NameEdit->selectAll();
    EffecTEdit->selectAll();
}

void DialogFieldsPanel::headerClicked(int Col)
{
    if (Col >= 1 && Col <= 5) {
        SetDialogStringGrid(Col, 1);
        return;
    }
    if (ed_.DoNotClose != 0)
        return;
    ed_.Actions.Execute(Col == 0 ? ActionId::Action_ScriptCmd : ActionId::Action_Effect);
}

void DialogFieldsPanel::Apply(DialogGridColumn Column)
{
    QWidget* editor = EditorOf(Column);
    if (applying_ || editor->isHidden())
        return;
    applying_ = true;
    QString value;
    auto* spin = qobject_cast<QSpinBox*>(editor);
    if (Column == DialogGridColumn::Style) {
        value = StyleComboBox->currentText();
    } else if (spin && spin->value() == shown_.value(spin, -1)) {
        // Looked at, not changed: the line keeps its value as written.
        closeEditors();
        applying_ = false;
        return;
    } else if (spin && spin->value() > DialogGridMaximum(Column, ed_)) {
        const QString field = DialogGridHeader(Column, ed_.Doc).section(QStringLiteral("\\N"), 0, 0);
        const QString text = InterfaceText(
            QStringLiteral("　　%1只能是 0 到 %2 之间的整数。").arg(field).arg(DialogGridMaximum(Column, ed_)));
        // Told once what led here has returned: the value is written as the
        // current entry moves, also when the playing film's tracing moves it.
        QMetaObject::invokeMethod(
            this, [this, field, text] { MsgBox(ed_.Host().MessageOwner(), field, MB_ICONWARNING, text, IDOK); },
            Qt::QueuedConnection);
        closeEditors();
        applying_ = false;
        return;
    } else if (spin) {
        value = QString::number(spin->value());
    } else
        value = static_cast<QLineEdit*>(editor)->text();
    ApplyDialogField(ed_, Column, value);
    // The refresh closes the editor; without a change close it here.
    closeEditors();
    applying_ = false;
}

DialogFieldsPanel* InstallDialogFieldsPanel(Editor& ed, QGroupBox* Box, QTableWidget* Grid)
{
    if (!Box || !Grid)
        return nullptr;
    return new DialogFieldsPanel(ed, Box, Grid);
}

#include "moc_DialogFieldsPanel.cpp"
