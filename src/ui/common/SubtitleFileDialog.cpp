/*
 * Extends Qt's own open and save dialogs with a row for the encoding, placed in the grid that Qt
 * lays out inside them. In the open dialog a newly selected file is detected first; the result
 * sets the code page, the row and the preview, and a later choice in the list replaces only the
 * code page before the file is decoded again. In the save dialog the encoding list edits a copy of
 * the file's properties, which is combined with the chosen file type when the caller asks for the
 * result. Both depend on the non-native dialog, because its inner widgets are found by object
 * name.
 */
#include "ui/common/SubtitleFileDialog.h"

#include "core/CodePages.h"
#include "core/MsgBox.h"

#include <QApplication>
#include <QComboBox>
#include <QFileInfo>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QPlainTextEdit>
#include <QScreen>
#include <QSplitter>

#include <numeric>

namespace {

// Keeps the order of the entries, so that a position in the result is also the position in
// Entries; SaveFileDialog::filterIndex relies on this.
QStringList NameFilters(const QList<FilterEntry>& Entries)
{
    QStringList r;
    for (const FilterEntry& e : Entries)
        r << NameFilterText(e);
    return r;
}

// The row's panel: a label filling it, 2 pixels from its top.
QWidget* MakePanel(QWidget* Parent, QLabel*& Label)
{
    auto* panel = new QWidget(Parent);
    panel->setObjectName(QStringLiteral("ExtAdvPanel"));
    auto* layout = new QHBoxLayout(panel);
    layout->setContentsMargins(0, 2, 0, 0);
    Label = new QLabel(panel);
    Label->setObjectName(QStringLiteral("ExtLabel"));
    layout->addWidget(Label);
    return panel;
}

} // namespace

// Works only on a dialog with DontUseNativeDialog set, as it places the widgets in Qt's own grid.
// On false nothing was placed, and Panel and List keep their parent.
bool AddDialogRow(QFileDialog* Dialog, QWidget* Panel, QWidget* List)
{
    auto* grid = qobject_cast<QGridLayout*>(Dialog->layout());
    if (!grid)
        return false;
    // Under the file-type box: the label's column, then the box's.
    int row = grid->rowCount();
    int labelColumn = 0;
    int listColumn = 1;
    if (QWidget* typeBox = Dialog->findChild<QWidget*>(QStringLiteral("fileTypeCombo"))) {
        int r = 0, c = 0, rs = 0, cs = 0;
        const int at = grid->indexOf(typeBox);
        // indexOf gives -1 when the box is not directly in the grid; the row below the last one
        // and columns 0 and 1 then stay in use. For a box at row 3, column 1, one row high, the
        // new row is 4, with the label in column 0 and the list in column 1.
        if (at >= 0) {
            grid->getItemPosition(at, &r, &c, &rs, &cs);
            row = r + rs;
            listColumn = c;
            labelColumn = qMax(0, c - 1);
        }
    }
    grid->addWidget(Panel, row, labelColumn);
    grid->addWidget(List, row, listColumn);
    return true;
}

// ---- open ---------------------------------------------------------------------------

OpenFileDialog::OpenFileDialog(QWidget* Parent, const OpenDialogQuery& Query, const QStringList& CodePageList,
                                 bool Preview, int CheckCount, const QStringList& OpenFileList)
    : QFileDialog(Parent)
    , encodingMode_(Query.Mode == OpenDialogMode::Encoding)
    , checkCount_(CheckCount)
    , openFileList_(OpenFileList)
{
    setObjectName(QStringLiteral("OpenDialog1"));
    // Set before the other properties: the grid, the splitter and the file-type box looked up
    // later exist only in Qt's widget dialog.
    setOption(QFileDialog::DontUseNativeDialog);
    setOption(QFileDialog::ReadOnly);
    setAcceptMode(QFileDialog::AcceptOpen);
    setFileMode(Query.Mode == OpenDialogMode::MultiFile ? QFileDialog::ExistingFiles : QFileDialog::ExistingFile);
    setWindowTitle(Query.Title);
    const QStringList filters = NameFilters(FilterEntries(Query.Filter));
    if (!filters.isEmpty()) {
        setNameFilters(filters);
        selectNameFilter(filters.first());
    }
    SelecteCodePage = GetAnsiCodePage();
    // Outside encoding mode the row and the preview pane are not made and their pointers stay
    // null, so FileSelectionChanged tests the mode before it touches them.
    if (!encodingMode_)
        return;

    ExtAdvPanel = MakePanel(this, ExtLabel);
    // "ANSI-" names the code page the list beside it chose.
    ExtLabel->setText(OpenRowAnsiLabel() + QString::number(SelecteCodePage));
    ExtComboBox = new QComboBox(this);
    ExtComboBox->setObjectName(QStringLiteral("ExtComboBox"));
    ExtComboBox->setMinimumWidth(145);
    for (const QString& line : CodePageList) {
        // The number goes in as the item's data, where FileSelectionChanged finds an item by code
        // page and ExtComboBoxSelect reads it back; the shown text is for the user only.
        const int cp = CodePageOfListLine(line);
        ExtComboBox->addItem(InterfaceText(line.section(u'\t', 0, 0)), cp);
        // The languages of a code page show when the item is pointed at.
        ExtComboBox->setItemData(ExtComboBox->count() - 1, GetCodePageLanguages(cp), Qt::ToolTipRole);
    }
    ExtComboBox->setCurrentIndex(CodePageListIndex(CodePageList, SelecteCodePage));
    ExtLabel->setBuddy(ExtComboBox);
    AddDialogRow(this, ExtAdvPanel, ExtComboBox);
    // activated is sent for the user's choice but not for setCurrentIndex, so selecting a detected
    // code page in FileSelectionChanged does not start a second decoding.
    connect(ExtComboBox, &QComboBox::activated, this, [this] { ExtComboBoxSelect(); });
    connect(this, &QFileDialog::currentChanged, this, &OpenFileDialog::FileSelectionChanged);

    if (Preview) {
        // The splitter between Qt's side bar and file list. Without it PreviewPane stays null, and
        // the code that uses the pane tests for that.
        if (auto* splitter = findChild<QSplitter*>(QStringLiteral("splitter"))) {
            PreviewPane = new QPlainTextEdit(splitter);
            PreviewPane->setObjectName(QStringLiteral("PreviewPane"));
            PreviewPane->setReadOnly(true);
            PreviewPane->setLineWrapMode(QPlainTextEdit::NoWrap);
            PreviewPane->setMinimumWidth(160);
            splitter->addWidget(PreviewPane);
            splitter->setStretchFactor(splitter->indexOf(PreviewPane), 1);
            // Wide enough that the preview, a third of it, shows a whole
            // time line.
            const int line = PreviewPane->fontMetrics().horizontalAdvance(
                                 QStringLiteral("00:00:00,000 --> 00:00:00,000")) +
                             40;
            // With a time line of 200 pixels, line is 240 and the wanted width 3 * 240 + 160 =
            // 880. The dialog is only enlarged to this, then cut to the screen's work area.
            QSize wanted = size().expandedTo(QSize(3 * line + 160, 560));
            if (QScreen* s = Parent ? Parent->screen() : screen())
                wanted = wanted.boundedTo(s->availableGeometry().size());
            resize(wanted);
        }
    }
}

// Widens the preview at the first showing only, so that a splitter position the user sets later
// survives hiding and showing again.
void OpenFileDialog::showEvent(QShowEvent* Event)
{
    QFileDialog::showEvent(Event);
    if (shown_ || !PreviewPane)
        return;
    shown_ = true;
    // The preview takes a third of the width, from the file list beside it.
    if (auto* splitter = qobject_cast<QSplitter*>(PreviewPane->parentWidget())) {
        QList<int> sizes = splitter->sizes();
        const int at = splitter->indexOf(PreviewPane);
        if (at > 0) {
            const int total = std::accumulate(sizes.cbegin(), sizes.cend(), 0);
            // With sizes 150, 500 and 250 the total is 900 and a third is 300: the preview grows
            // by 50 and the list shrinks to 450. Nothing moves if the preview is wide enough
            // already or the list would fall below 100 pixels.
            const int grow = total / 3 - sizes[at];
            if (grow > 0 && sizes[at - 1] - grow >= 100) {
                sizes[at] += grow;
                sizes[at - 1] -= grow;
                splitter->setSizes(sizes);
            }
        }
    }
}

// currentChanged also comes for folders; they are passed over, and the row, the preview and the
// code page keep the state of the file selected before.
void OpenFileDialog::FileSelectionChanged(const QString& FileName)
{
    if (!encodingMode_ || FileName.isEmpty() || QFileInfo(FileName).isDir())
        return;
    OpenDialogSelectFileName = FileName;
    // Override cursors form a stack, so each one set here needs its own restore.
    QApplication::setOverrideCursor(Qt::WaitCursor);
    const OpenRowState row = OpenRowForFile(FileName, checkCount_, openFileList_);
    QApplication::restoreOverrideCursor();
    SelecteCodePage = row.CodePage;
    encoding_ = row.Encoding;
    const int item = ExtComboBox->findData(row.CodePage);
    // A detected code page that the list lacks leaves the list on its old item; SelecteCodePage
    // and the label still take the detected one.
    if (item >= 0)
        ExtComboBox->setCurrentIndex(item);
    ExtAdvPanel->setVisible(row.RowVisible);
    ExtComboBox->setVisible(row.RowVisible && row.ComboVisible);
    // With the list shown, the label ends in the number, as in "ANSI-" and 936 giving "ANSI-936";
    // without it the label alone names the encoding.
    if (row.RowVisible)
        ExtLabel->setText(row.ComboVisible ? row.Label + QString::number(row.CodePage) : row.Label);
    if (!row.RowVisible) {
        if (PreviewPane)
            PreviewPane->clear();
        return;
    }
    refreshPreview();
}

void OpenFileDialog::ExtComboBoxSelect()
{
    const int item = ExtComboBox->currentIndex();
    if (item < 0)
        return;
    const int cp = ExtComboBox->itemData(item).toInt();
    // An item with the number 0 stands for the ANSI code page of the system, which is looked up
    // here so that SelecteCodePage holds a real number.
    SelecteCodePage = cp != 0 ? cp : GetAnsiCodePage();
    // isVisibleTo asks whether the list would show along with the dialog, so the answer is right
    // even before the dialog is on screen. With the list hidden, the label names a detected
    // encoding and must not be overwritten.
    if (ExtComboBox->isVisibleTo(this))
        ExtLabel->setText(OpenRowAnsiLabel() + QString::number(SelecteCodePage));
    refreshPreview();
}

// Decodes the last selected file from its name again, with the encoding found at detection and the
// current code page; both must be set before the call.
void OpenFileDialog::refreshPreview()
{
    if (!PreviewPane || OpenDialogSelectFileName.isEmpty())
        return;
    QApplication::setOverrideCursor(Qt::WaitCursor);
    PreviewPane->setPlainText(PreviewText(OpenDialogSelectFileName, encoding_, SelecteCodePage));
    QApplication::restoreOverrideCursor();
}

// ---- save ---------------------------------------------------------------------------

SaveFileDialog::SaveFileDialog(QWidget* Parent, const SaveDialogSetup& Setup, const TFileProperties& Props,
                                 const QString& InitialDir)
    : QFileDialog(Parent)
    , SaveFileProperties(Props)
    , setup_(Setup)
{
    setObjectName(QStringLiteral("SaveDialog1"));
    setOption(QFileDialog::DontUseNativeDialog);
    setAcceptMode(QFileDialog::AcceptSave);
    setFileMode(QFileDialog::AnyFile);
    setWindowTitle(Setup.Title);
    const QStringList filters = NameFilters(Setup.Filters);
    setNameFilters(filters);
    if (!InitialDir.isEmpty())
        setDirectory(InitialDir);
    if (!Setup.FileName.isEmpty())
        selectFile(Setup.FileName);
    // An index outside the list leaves the filter the dialog selected itself.
    if (Setup.FilterIndex >= 0 && Setup.FilterIndex < filters.size())
        selectNameFilter(filters.at(Setup.FilterIndex));

    ExtAdvPanel = MakePanel(this, ExtLabel);
    const QLabel* typeLabel = findChild<QLabel*>(QStringLiteral("fileTypeLabel"));
    // The caption follows the language of the dialog's own labels: where Qt shows "Files of
    // type:", an English caption stands beside it, otherwise the program's interface text.
    ExtLabel->setText(typeLabel && typeLabel->text().contains(QLatin1String("type"), Qt::CaseInsensitive)
                          ? QStringLiteral("Encoding:")
                          : InterfaceText(QStringLiteral("编码(&E):")));
    ExtComboBox = new QComboBox(this);
    ExtComboBox->setObjectName(QStringLiteral("ExtComboBox"));
    ExtComboBox->addItems(Setup.EncodingItems);
    // Does not send activated, so SaveFileProperties stays as passed in until the user picks an
    // encoding.
    ExtComboBox->setCurrentIndex(Setup.EncodingIndex);
    ExtLabel->setBuddy(ExtComboBox);
    AddDialogRow(this, ExtAdvPanel, ExtComboBox);
    connect(ExtComboBox, &QComboBox::activated, this,
            [this] { SaveEncodingSelect(SaveFileProperties, ExtComboBox->currentText()); });
}

void SaveFileDialog::accept()
{
    // The chosen kind's extension goes on a name typed without one, also
    // for the overwrite question the dialog asks now.
    const int i = filterIndex();
    setDefaultSuffix(i >= 0 ? FilterExtension(setup_.Filters.at(i)) : QString());
    QFileDialog::accept();
    // Cleared again because selectedFiles would otherwise append it too, while ChosenFileName adds
    // the extension itself. The dialog may also still be open here, after a refused overwrite, and
    // the user can then change the file type.
    setDefaultSuffix(QString());
}

// Finds the chosen file type by its filter text; of two equal texts the first counts. The bounds
// check lets callers index setup_.Filters with any result but -1.
int SaveFileDialog::filterIndex() const
{
    const int i = int(nameFilters().indexOf(selectedNameFilter()));
    return i >= 0 && i < setup_.Filters.size() ? i : -1;
}

// Gives an empty name when nothing is selected and no file type matches, since value(0) of an
// empty list is an empty string.
QString SaveFileDialog::ChosenFileName() const
{
    const QStringList files = selectedFiles();
    const QString name = files.value(0);
    const int i = filterIndex();
    return i >= 0 ? SaveFileNameWithExt(name, setup_.Filters.at(i)) : name;
}

TFileProperties SaveFileDialog::ChosenProperties() const
{
    const int i = filterIndex();
    if (i < 0)
        return GetFileProperties(TFilePropertieName::Encoding, SaveFileProperties);
    return SaveDialogResult(SaveFileProperties, setup_.Filters.at(i).Description);
}

#include "moc_SubtitleFileDialog.cpp"
