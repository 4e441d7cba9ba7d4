/*
 * Runs the dialog that splits one subtitle file into parts or merges several into one, with
 * IsExclude choosing the wording, the visible controls and the checks. The table itself holds the
 * state: each row is a part with its label, length, film and subtitle file, and Parts() reads it
 * back for every decision. The number of rows follows the spin box, and file choices are written
 * in through SetCell, which emits no change signals. OK is accepted only after the missing entries
 * and then the file names have been checked.
 */
#include "ui/time/ExcludeForm.h"

#include "core/MsgBox.h"
#include "core/TimeCode.h"
#include "player/MediaProperties.h"
#include "editor/Editor.h"
#include "editor/FileCommandHost.h"
#include "ui/common/MaskedTimeEdit.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFileDialog>
#include <QFileInfo>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QPushButton>
#include <QSpinBox>
#include <QStyledItemDelegate>
#include <QTableWidget>
#include <QVBoxLayout>

namespace {

// A part's length is typed into a time field: digits only, always a time.
class LengthDelegate : public QStyledItemDelegate {
public:
    using QStyledItemDelegate::QStyledItemDelegate;
    QWidget* createEditor(QWidget* Parent, const QStyleOptionViewItem&, const QModelIndex&) const override
    {
        return new MaskedTimeEdit(Parent);
    }
    void setEditorData(QWidget* Editor, const QModelIndex& Index) const override
    {
        // The cell's text is normalized first, so the editor opens with a time in the field's own
        // form.
        static_cast<MaskedTimeEdit*>(Editor)->setText(NormalizeTimeStr(Index.data().toString()));
    }
};

} // namespace

TExcludeForm::TExcludeForm(QWidget* Parent, const ExcludeQuery& Query, FileCommandHost& Files)
    : DialogForm(Parent)
    , IsExclude(Query.IsExclude)
    , SubTitleFileName(Query.SubTitleFileName)
    , FileProperties(Query.FileProperties)
    , MediaFileExts(Query.MediaFileExts)
    , files_(Files)
{
    setObjectName(QStringLiteral("ExcludeForm"));
    setWindowFlag(Qt::WindowStaysOnTopHint);
    setWindowFlag(Qt::WindowMaximizeButtonHint);
    setMinimumSize(671, 350);
    MyCaption = InterfaceText(IsExclude ? QStringLiteral("分割字幕文件") : QStringLiteral("合并字幕文件"));
    setWindowTitle(MyCaption);
    // The prompt that stands in the subtitle column while no file is chosen for merging. The
    // checks receive it along with the parts, so they can compare cells with it; for splitting it
    // is empty.
    SubFn = IsExclude ? QString() : InterfaceText(QStringLiteral("点此处打开本段影片对应的字幕文件"));
    BuildChoices(int(Query.Parts.size()));
    BuildGrid();
    OkButton = new QPushButton(QStringLiteral("确定(&O)"), this);
    CancelButton = new QPushButton(QStringLiteral("取消(&C)"), this);
    BuildLayout();

    // The signals are not connected yet, so the rows have to be filled by this call. The names
    // from the query come after it, because it writes the default names for splitting and would
    // replace them.
    CountAdvTrackBarDropDownChange();
    for (int n = 0; n < Query.Parts.size() && n < ExcludeStringGrid->rowCount(); ++n)
        if (IsExclude)
            SetCell(n, 3, Query.Parts[n].SubFile);
    CheckOkButton();
    ConnectControls();
}

void TExcludeForm::BuildChoices(int PartCount)
{
    CounTLabel = new QLabel(QStringLiteral("影片分割片段的总数为: "), this);
    CountAdvTrackBarDropDown = new QSpinBox(this);
    CountAdvTrackBarDropDown->setRange(2, 999);
    // A split or merge has at least two parts, so an empty query still gives two rows.
    CountAdvTrackBarDropDown->setValue(std::max(2, PartCount));
    CodeLabel = new QLabel(QStringLiteral("编码: "), this);
    CodeComboBox = new QComboBox(this);
    CodeComboBox->addItems({"ANSI", "UTF-16 LE", "UTF-16 BE", "UTF-8 BOM", "UTF-8"});
    // The entries stand in the order of the encoding numbers: the index is cast straight back to
    // TextEncoding when the choice changes.
    CodeComboBox->setCurrentIndex(std::clamp(int(FileProperties.Encoding), 0, 4));
    TypeLabel = new QLabel(QStringLiteral("保存类型: "), this);
    TypeComboBox = new QComboBox(this);
    TypeComboBox->addItems({"SubRip(SRT)", "SubStation Alpha(SSA)", "Advanced SubStation Alpha(ASS)",
                            "Lyric SubTitle(LRC)"});
    // The list starts at kind 1, so kind 1 selects index 0 (SRT) and kind 4 selects index 3 (LRC).
    // Kind 0 gives -1, which the clamp turns into SRT.
    TypeComboBox->setCurrentIndex(std::clamp(int(FileProperties.Subtitles) - 1, 0, 3));
    CutCheckBox = new QCheckBox(QStringLiteral("切去分割后各段字幕文件多余部分"), this);
    AutoEncodingCheckBox = new QCheckBox(QStringLiteral("自动识别字幕文件编码"), this);
    AutoEncodingCheckBox->setChecked(true);
    for (QWidget* w : {static_cast<QWidget*>(CodeLabel), static_cast<QWidget*>(CodeComboBox),
                       static_cast<QWidget*>(TypeLabel), static_cast<QWidget*>(TypeComboBox),
                       static_cast<QWidget*>(CutCheckBox)})
        w->setVisible(IsExclude);
    AutoEncodingCheckBox->setVisible(!IsExclude);
}

void TExcludeForm::BuildGrid()
{
    ExcludeStringGrid = new QTableWidget(this);
    ExcludeStringGrid->setColumnCount(4);
    ExcludeStringGrid->setHorizontalHeaderLabels(
        {InterfaceText(IsExclude ? QStringLiteral("分割部分") : QStringLiteral("组成部分")),
         InterfaceText(QStringLiteral(" 播放时间")), InterfaceText(QStringLiteral(" 影片各部分文件名")),
         InterfaceText(IsExclude ? QStringLiteral(" 影片对应字幕文件名(点表格可另行指定)")
                                 : QStringLiteral(" 影片对应字幕文件名"))});
    ExcludeStringGrid->verticalHeader()->hide();
    ExcludeStringGrid->horizontalHeader()->setSectionResizeMode(0, QHeaderView::ResizeToContents);
    ExcludeStringGrid->horizontalHeader()->setSectionResizeMode(1, QHeaderView::ResizeToContents);
    ExcludeStringGrid->horizontalHeader()->setSectionResizeMode(2, QHeaderView::Stretch);
    ExcludeStringGrid->horizontalHeader()->setSectionResizeMode(3, QHeaderView::Stretch);
}

void TExcludeForm::BuildLayout()
{
    auto* layout = new QVBoxLayout(this);
    auto* top = new QHBoxLayout;
    top->addWidget(CounTLabel);
    top->addWidget(CountAdvTrackBarDropDown);
    top->addStretch();
    top->addWidget(TypeLabel);
    top->addWidget(TypeComboBox);
    top->addWidget(CodeLabel);
    top->addWidget(CodeComboBox);
    layout->addLayout(top);
    layout->addWidget(ExcludeStringGrid);
    auto* bottom = new QHBoxLayout;
    bottom->addWidget(CutCheckBox);
    bottom->addWidget(AutoEncodingCheckBox);
    bottom->addStretch();
    bottom->addWidget(OkButton);
    bottom->addWidget(CancelButton);
    layout->addLayout(bottom);
}

void TExcludeForm::ConnectControls()
{
    // Connected last, when the table is complete, so that building it triggers none of these
    // handlers.
    connect(CountAdvTrackBarDropDown, &QSpinBox::valueChanged, this, [this] { CountAdvTrackBarDropDownChange(); });
    ExcludeStringGrid->setItemDelegateForColumn(1, new LengthDelegate(ExcludeStringGrid));
    connect(ExcludeStringGrid, &QTableWidget::cellClicked, this, &TExcludeForm::CellClicked);
    connect(ExcludeStringGrid, &QTableWidget::cellChanged, this, [this](int Row, int Col) {
        // Only typed lengths are normalized. The last row is left out because it holds
        // kLastPartLength, which is a marker and not a time to be read.
        if (Col == 1 && Row < ExcludeStringGrid->rowCount() - 1) {
            // What cannot be read as a time is no length: the part still lacks one.
            QString normal = NormalizeTimeStr(Cell(Row, 1));
            if (!IsNormalTimeStr(normal))
                normal = kBlankTime;
            // SetCell blocks the table's signals, so writing the corrected text does not call this
            // handler again.
            if (normal != Cell(Row, 1))
                SetCell(Row, 1, normal, true);
        }
        CheckOkButton();
    });
    connect(TypeComboBox, &QComboBox::currentIndexChanged, this, [this](int i) {
        // The lines are the kinds from SRT on, in the order of their numbers.
        FileProperties.Subtitles = SubtitleKind(i + 1);
        // GetFileProperties is told which property has changed and returns the whole set, which
        // replaces the old one. The part extension is later taken from this set.
        FileProperties = GetFileProperties(TFilePropertieName::Subtitles, FileProperties);
    });
    connect(CodeComboBox, &QComboBox::currentIndexChanged, this, [this](int i) {
        FileProperties.Encoding = TextEncoding(i);
        FileProperties = GetFileProperties(TFilePropertieName::Encoding, FileProperties);
    });
    connect(OkButton, &QPushButton::clicked, this, &TExcludeForm::OkButtonClick);
    connect(CancelButton, &QPushButton::clicked, this, &QDialog::reject);
}

// A cell that was never filled has no item and reads as empty text.
QString TExcludeForm::Cell(int Row, int Col) const
{
    const QTableWidgetItem* it = ExcludeStringGrid->item(Row, Col);
    return it ? it->text() : QString();
}

// Replaces the whole item, so a color set by CheckFileNames goes away with the old one; the table
// deletes that item. Since no cellChanged is emitted, callers must call CheckOkButton themselves
// once their changes are done.
void TExcludeForm::SetCell(int Row, int Col, const QString& Text, bool Editable)
{
    const QSignalBlocker block(ExcludeStringGrid);
    auto* it = new QTableWidgetItem(Text);
    it->setToolTip(Text);
    if (!Editable)
        it->setFlags(it->flags() & ~Qt::ItemIsEditable);
    ExcludeStringGrid->setItem(Row, Col, it);
}

// Brings the rows in line with the spin box while keeping entered data where it can. Growing from
// 3 to 4 rows clears the marker in row 2, which gets a blank time and the film prompt, and row 3
// becomes the last one. Shrinking from 4 to 3 replaces the length and film of row 2 with the
// marker and the last-row text.
void TExcludeForm::CountAdvTrackBarDropDownChange()
{
    const int N = CountAdvTrackBarDropDown->value();
    const QString videoPrompt = InterfaceText(IsExclude ? QStringLiteral("点此处打开本段影片获取文件名和播放时间")
                                                        : QStringLiteral("点此处打开本段影片获取播放时间"));
    const QString lastPrompt = InterfaceText(IsExclude ? QStringLiteral("点此处打开本段影片获取文件名")
                                                       : QStringLiteral("不需要获取最后一段影片的时间"));
    // Taken before the resize, since it tells new rows from those that were there already.
    const int old = ExcludeStringGrid->rowCount();
    ExcludeStringGrid->setRowCount(N);
    for (int r = 0; r < N; ++r) {
        const int n = r + 1;
        SetCell(r, 0, InterfaceText(QStringLiteral(" 第") + QString::number(n) + QStringLiteral("部分")));
        if (IsExclude) {
            // When splitting, a default name that is not empty replaces the name in existing rows
            // too. An empty one only fills new rows, so a name chosen by hand survives there.
            const QString name = DefaultPartName(SubTitleFileName, n);
            if (r >= old || !name.isEmpty())
                SetCell(r, 3, name);
        } else if (r >= old) {
            SetCell(r, 3, SubFn);
        }
        // A row that was last before the change must lose its marker, or it would stay without an
        // editable length. Emptying both cells lets the branch below fill them afresh.
        if (Cell(r, 1) == kLastPartLength) {
            SetCell(r, 1, QString(), true);
            SetCell(r, 2, QString());
        }
        if (r == N - 1) {
            SetCell(r, 1, kLastPartLength);
            SetCell(r, 2, lastPrompt);
        } else {
            if (Cell(r, 1).isEmpty())
                SetCell(r, 1, kBlankTime, true);
            if (Cell(r, 2).trimmed().isEmpty())
                SetCell(r, 2, videoPrompt);
        }
    }
    CheckOkButton();
}

// Returns the cells as shown, so prompts, blank times and the last row's marker are included.
// Whoever uses the list has to recognize them.
QList<FilmPart> TExcludeForm::Parts() const
{
    QList<FilmPart> r;
    for (int row = 0; row < ExcludeStringGrid->rowCount(); ++row) {
        FilmPart p;
        p.Length = Cell(row, 1);
        p.Video = Cell(row, 2);
        p.SubFile = Cell(row, 3).trimmed();
        r.append(p);
    }
    return r;
}

// Only the title and the button text tell how complete the table is. The button stays enabled, and
// the real check is made in CanExecute when it is pressed.
void TExcludeForm::CheckOkButton()
{
    const PartTableState state = PartTableReadiness(Parts(), IsExclude, SubFn);
    setWindowTitle(MyCaption + InterfaceText(state.TitleSuffix));
    OkButton->setText(InterfaceText(state.OkText));
}

void TExcludeForm::CellClicked(int Row, int Col)
{
    const bool last = Row == ExcludeStringGrid->rowCount() - 1;
    // When merging, the film of the last part is not asked for, since its length is not needed.
    if (Col == 2 && !(last && !IsExclude))
        OpenVideos(Row);
    else if (Col == 3)
        IsExclude ? ChooseOutput(Row) : OpenSubtitles(Row);
}

QStringList TExcludeForm::PickFiles(const QString& Title, const QString& Filter)
{
    OpenDialogQuery query;
    query.Title = Title;
    query.Filter = Filter;
    query.Mode = OpenDialogMode::MultiFile;
    // A cancelled dialog gives an empty list, which the callers take as nothing to do.
    return files_.OpenDialogExecute(query) ? query.Files : QStringList();
}

void TExcludeForm::OpenVideos(int Row)
{
    const QString title = InterfaceText(QStringLiteral("打开") + Cell(Row, 0).trimmed() +
                                        QStringLiteral("影片文件(如果影片各部分文件名是有序的,可同时选所有部分视频文件)"));
    const QString filter =
        InterfaceText(QStringLiteral("媒体文件|") + MediaFileExts + QStringLiteral("|所有文件|*.*"));
    QStringList files = PickFiles(title, filter);
    if (files.isEmpty() || !QFileInfo::exists(files.first()))
        return;
    // The table is resized before the parts are read, so the chosen films find their rows. Setting
    // the spin box runs CountAdvTrackBarDropDownChange through its signal, and only then is the
    // state before the change taken.
    const int rows = PartCountForFilms(int(files.size()), ExcludeStringGrid->rowCount());
    if (rows != ExcludeStringGrid->rowCount())
        CountAdvTrackBarDropDown->setValue(rows);
    const QList<FilmPart> before = Parts();
    // PartsWithFilms gets a film's length through this function, which returns the stop time from
    // the film's properties.
    const QList<FilmPart> after = PartsWithFilms(before, Row, files, IsExclude, [](const QString& Film) {
        return GetVideoProperties(Film).StopTimeStr;
    });
    // Only cells that differ are written, so the others keep their items. Lengths are written as
    // editable and can still be corrected by hand.
    for (int r = 0; r < after.size() && r < before.size(); ++r) {
        if (after[r].Length != before[r].Length)
            SetCell(r, 1, after[r].Length, true);
        if (after[r].Video != before[r].Video)
            SetCell(r, 2, after[r].Video);
        if (after[r].SubFile != before[r].SubFile)
            SetCell(r, 3, after[r].SubFile);
    }
    CheckOkButton();
}

void TExcludeForm::OpenSubtitles(int Row)
{
    const QString title = InterfaceText(QStringLiteral("打开") + Cell(Row, 0).trimmed() +
                                        QStringLiteral("字幕文件(如果各部分字幕文件名是有序的,可同时选所有部分字幕文件)"));
    const QString filter = InterfaceText(QStringLiteral("字幕文件|*.srt;*.ssa;*.ass;*.lrc"));
    QStringList files = PickFiles(title, filter);
    if (files.isEmpty() || !QFileInfo::exists(files.first()))
        return;
    // Plain text order decides which file belongs to which part, not the order of selection:
    // "part10" comes before "part2".
    files.sort();
    const int N = ExcludeStringGrid->rowCount();
    // A single file goes into the clicked row. Several are laid out from the first row, whichever
    // row was clicked, and surplus ones are dropped: three files for two rows leave out the third.
    if (files.size() == 1)
        SetCell(Row, 3, files.first());
    else
        for (int i = 0; i < files.size() && i < N; ++i)
            SetCell(i, 3, files[i]);
    CheckOkButton();
}

void TExcludeForm::ChooseOutput(int Row)
{
    QString title = InterfaceText(QStringLiteral("指定") + Cell(Row, 0).trimmed() + QStringLiteral("字幕文件名"));
    if (Row == 0)
        title += InterfaceText(QStringLiteral("(将自动同步以后各部分字幕文件名)"));
    const QString chosen = QFileDialog::getSaveFileName(this, title, Cell(Row, 3));
    if (chosen.isEmpty())
        return;
    // The first part's name sets the pattern for all: RenamePartsFromFirst derives the whole list
    // from it with the extension of the current file type. A name chosen for a later row changes
    // that row alone.
    if (Row == 0) {
        QStringList names;
        for (const FilmPart& p : Parts())
            names << p.SubFile;
        names = RenamePartsFromFirst(names, chosen, PartExtension(FileProperties));
        for (int r = 0; r < names.size(); ++r)
            SetCell(r, 3, names[r]);
    } else {
        SetCell(Row, 3, chosen);
    }
    CheckOkButton();
}

// Looks for the first gap and leads the user to it. It returns false even when the gap has just
// been filled, so OK has to be pressed again and the next gap, if there is one, is found then.
bool TExcludeForm::CanExecute()
{
    const MissingPart missing = FirstMissingPart(Parts(), SubFn);
    const int r = missing.Row;
    switch (missing.Gap) {
    case MissingPart::None:
        return true;
    case MissingPart::Length:
        // OK opens the film picker to get the length from a film; Cancel puts the cursor on the
        // length cell, where it can be typed.
        if (MsgBox(this, kMissingPartCaption, MB_OKCANCEL | MB_ICONERROR, missing.Text, IDCANCEL) == IDOK) {
            ExcludeStringGrid->setCurrentCell(r, 2);
            OpenVideos(r);
        } else {
            ExcludeStringGrid->setCurrentCell(r, 1);
        }
        return false;
    case MissingPart::SubFile:
        MsgBox(this, kMissingPartCaption, MB_OK | MB_ICONERROR, missing.Text, IDOK);
        ExcludeStringGrid->setCurrentCell(r, 3);
        IsExclude ? ChooseOutput(r) : OpenSubtitles(r);
        return false;
    }
    return false;
}

// Checks the names of the files to be written, so merging has nothing to check and returns 0. An
// answer of 3 can be confirmed by the user, while any other answer except 0 stops the dialog from
// closing.
int TExcludeForm::CheckFileNames(QString& ErrorMessage)
{
    if (!IsExclude)
        return 0;
    QStringList names;
    for (const FilmPart& p : Parts())
        names << p.SubFile;
    QList<int> rows;
    const int answer = ::CheckFileNames(names, PartExtension(FileProperties), ErrorMessage, &rows);
    // Every row is colored anew: blue for names that need confirming, red for those that are
    // refused, and the normal text color for the rest, so marks from an earlier check disappear.
    for (int r = 0; r < ExcludeStringGrid->rowCount(); ++r)
        if (QTableWidgetItem* it = ExcludeStringGrid->item(r, 3))
            it->setForeground(!rows.contains(r) ? palette().text().color()
                              : answer == 3     ? QColor(Qt::blue)
                                                : QColor(Qt::red));
    return answer;
}

void TExcludeForm::OkButtonClick()
{
    // Gaps are dealt with before names, so the name check works on a table without missing
    // entries.
    if (!CanExecute())
        return;
    QString msg;
    const int answer = CheckFileNames(msg);
    if (answer == 3) {
        // Only a Cancel keeps the dialog open here; confirming goes on to accept().
        if (MsgBox(this, windowTitle(), MB_OKCANCEL | MB_ICONWARNING, msg, IDOK) == IDCANCEL)
            return;
    } else if (answer != 0) {
        MsgBox(this, windowTitle(), MB_OK | MB_ICONWARNING, msg, IDOK);
        return;
    }
    accept();
}

bool TExcludeForm::Execute(QWidget* Parent, ExcludeQuery& Query, FileCommandHost& Files)
{
    TExcludeForm form(Parent, Query, Files);
    form.exec();
    // On any other result Query keeps its old values, so the caller never sees a half-made choice.
    if (form.Ret != 1)
        return false;
    // The parts are read from the table while the form still exists; it is destroyed when this
    // function returns.
    Query.Parts = form.Parts();
    Query.FileProperties = form.FileProperties;
    Query.Cut = form.CutCheckBox->isChecked();
    Query.AutoEncoding = form.AutoEncodingCheckBox->isChecked();
    return true;
}

#include "moc_ExcludeForm.cpp"
