/*
 * Collects a list of videos and writes a time-code subtitle file for them, using the clock format,
 * the correction and the output choices set in the dialog. The constructor loads the stored
 * choices, builds the controls, fills them and only then connects them; the destructor stores most
 * of them again. The folder search and the file run are loops on the interface thread that handle
 * pending events as they go. Their stop buttons merely set a flag, which the loop reads after
 * handling events and which is cleared when the next run begins.
 */
#include "ui/player/DVTimeForm.h"

#include "commands/player/DVTimeCommands.h"
#include "core/EventDepth.h"
#include "core/MsgBox.h"
#include "core/TimeCode.h"
#include "editor/Editor.h"
#include "ui/common/MaskedTimeEdit.h"
#include "ui/player/PlayTab.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDragEnterEvent>
#include <QDropEvent>
#include <QFileDialog>
#include <QFileInfo>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMimeData>
#include <QProgressBar>
#include <QPushButton>
#include <QScrollBar>
#include <QVBoxLayout>

#include <algorithm>

namespace {

// Keeps the local files of a drop and leaves out other links; null data gives an empty list.
QStringList DroppedFiles(const QMimeData* Data)
{
    QStringList files;
    if (Data)
        for (const QUrl& url : Data->urls())
            if (url.isLocalFile())
                files << url.toLocalFile();
    return files;
}

} // namespace

TDVTimeForm::TDVTimeForm(Editor& Ed, PlayTab* Player, QWidget* Parent)
    : DialogForm(Parent)
    , ed_(Ed)
    , player_(Player)
{
    setObjectName(QStringLiteral("DVTimeForm"));
    setWindowTitle(QStringLiteral("生成DV时间码字幕文件"));
    setAcceptDrops(true);
    resize(640, 560);
    params_.Load();

    // Must come before the layout below, which uses the FilesGroupBox made here.
    buildFilesGroup();
    QGroupBox* clock = buildClockGroup();
    QGroupBox* output = buildOutputGroup();
    QHBoxLayout* buttons = buildButtonRow();
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(FilesGroupBox, 1);
    layout->addWidget(clock);
    layout->addWidget(output);
    layout->addLayout(buttons);
    loadChoices();
    // Connected after loadChoices, so filling the controls fires none of the handlers. The two
    // calls that follow therefore bring visibility, title and buttons into line with the loaded
    // values.
    connectControls();
    TypeComboBoxChange();
    DVListBoxClick();
}

void TDVTimeForm::buildFilesGroup()
{
    // The list of videos.
    FilesGroupBox = new QGroupBox(QStringLiteral(" DV视频文件列表 "), this);
    FilesGroupBox->setObjectName(QStringLiteral("FilesGroupBox"));
    DVListBox = new QListWidget(FilesGroupBox);
    DVListBox->setObjectName(QStringLiteral("DVListBox"));
    DVListBox->setSelectionMode(QAbstractItemView::ExtendedSelection);
    DVListBox->setHorizontalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    // The whole button row sits in one widget so that lockForRun can hide it with a single call.
    listButtons_ = new QWidget(FilesGroupBox);
    auto* listRow = new QHBoxLayout(listButtons_);
    listRow->setContentsMargins(0, 0, 0, 0);
    OpenDVButton = new QPushButton(QStringLiteral("添加视频文件"), listButtons_);
    OpenDVButton->setObjectName(QStringLiteral("OpenDVButton"));
    OpenPathButton = new QPushButton(QStringLiteral("添加指定路径视频文件"), listButtons_);
    OpenPathButton->setObjectName(QStringLiteral("OpenPathButton"));
    SearchExtComboBox = new QComboBox(listButtons_);
    SearchExtComboBox->setObjectName(QStringLiteral("SearchExtComboBox"));
    SearchExtComboBox->setEditable(true);
    // The user may type a file type that is not in the list; it is used as typed but does not
    // become a list item.
    SearchExtComboBox->setInsertPolicy(QComboBox::NoInsert);
    StopSearchButton = new QPushButton(QStringLiteral("中止搜索"), listButtons_);
    StopSearchButton->setObjectName(QStringLiteral("StopSearchButton"));
    // Shares its place with ClearButton: AddFolder shows one and hides the other while a search
    // runs.
    StopSearchButton->hide();
    ClearButton = new QPushButton(QStringLiteral("所选行移出列表"), listButtons_);
    ClearButton->setObjectName(QStringLiteral("ClearButton"));
    listRow->addWidget(OpenDVButton);
    listRow->addWidget(OpenPathButton);
    listRow->addWidget(new QLabel(QStringLiteral("视频文件类型："), listButtons_));
    listRow->addWidget(SearchExtComboBox);
    listRow->addStretch();
    listRow->addWidget(StopSearchButton);
    listRow->addWidget(ClearButton);
    FileListProgressBar = new QProgressBar(FilesGroupBox);
    FileListProgressBar->setObjectName(QStringLiteral("FileListProgressBar"));
    // Matches the whole percentages that OKButtonClick works out.
    FileListProgressBar->setRange(0, 100);
    FileListProgressBar->setTextVisible(false);
    ProgressLabel = new QLabel(FilesGroupBox);
    ProgressLabel->setObjectName(QStringLiteral("ProgressLabel"));
    auto* progressRow = new QHBoxLayout;
    progressRow->addWidget(FileListProgressBar, 1);
    progressRow->addWidget(ProgressLabel);
    FileListProgressBar->hide();
    ProgressLabel->hide();
    auto* filesLayout = new QVBoxLayout(FilesGroupBox);
    filesLayout->addWidget(DVListBox, 1);
    filesLayout->addWidget(listButtons_);
    filesLayout->addLayout(progressRow);
}

QGroupBox* TDVTimeForm::buildClockGroup()
{
    // How the clock reads.
    auto* clock = new QGroupBox(this);
    auto* clockLayout = new QGridLayout(clock);
    DateTypeComboBox = new QComboBox(clock);
    DateTypeComboBox->setObjectName(QStringLiteral("DateTypeComboBox"));
    // The stored choice is the item's index while the cue options get its text, so changing the
    // order of the patterns changes what a stored choice means. The same holds for the time
    // patterns.
    DateTypeComboBox->addItems(DVDatePatterns());
    TimeTypeComboBox = new QComboBox(clock);
    TimeTypeComboBox->setObjectName(QStringLiteral("TimeTypeComboBox"));
    TimeTypeComboBox->addItems(DVTimePatterns());
    DoubleLineCheckBox = new QCheckBox(QStringLiteral("日期与时间换行显示"), clock);
    DoubleLineCheckBox->setObjectName(QStringLiteral("DoubleLineCheckBox"));
    clockLayout->addWidget(new QLabel(QStringLiteral("日期格式："), clock), 0, 0);
    clockLayout->addWidget(DateTypeComboBox, 0, 1);
    clockLayout->addWidget(new QLabel(QStringLiteral("时间格式："), clock), 0, 2);
    clockLayout->addWidget(TimeTypeComboBox, 0, 3);
    clockLayout->addWidget(DoubleLineCheckBox, 0, 4);
    auto* correction = new QHBoxLayout;
    // MaskEdit1 takes a time as the video shows it, MaskEdit2 the right time for that moment;
    // OKButtonClick passes them on as Shown and Corrected.
    MaskEdit1 = new QLineEdit(QStringLiteral("00:00:00"), clock);
    MaskEdit1->setObjectName(QStringLiteral("MaskEdit1"));
    MaskEdit2 = new QLineEdit(QStringLiteral("00:00:00"), clock);
    MaskEdit2->setObjectName(QStringLiteral("MaskEdit2"));
    for (QLineEdit* e : {MaskEdit1, MaskEdit2}) {
        // The mask demands digits but does not check ranges: 12:75:00 fits it. That is why the
        // text goes through NormalizeTimeStr when the box is left and again when the run starts.
        e->setInputMask(QStringLiteral("99:99:99"));
        TimeMaskDigits(e);
        e->setFixedWidth(80);
        // Typed times are read the tolerant way and shown normalised.
        connect(e, &QLineEdit::editingFinished, this, [e] { e->setText(NormalizeTimeStr(e->text(), false)); });
    }
    correction->addWidget(new QLabel(QStringLiteral("摄录设备时间校正：将视频中时间 "), clock));
    correction->addWidget(MaskEdit1);
    correction->addWidget(new QLabel(QStringLiteral("修正为"), clock));
    correction->addWidget(MaskEdit2);
    correction->addStretch();
    clockLayout->addLayout(correction, 1, 0, 1, 5);
    return clock;
}

QGroupBox* TDVTimeForm::buildOutputGroup()
{
    // Where and how the files are written.
    auto* output = new QGroupBox(QStringLiteral(" 时间码字幕文件 "), this);
    auto* outLayout = new QGridLayout(output);
    PathAdvDirectoryEdit = new QLineEdit(output);
    PathAdvDirectoryEdit->setObjectName(QStringLiteral("PathAdvDirectoryEdit"));
    PathButton = new QPushButton(QStringLiteral("..."), output);
    PathButton->setObjectName(QStringLiteral("PathButton"));
    PathButton->setFixedWidth(32);
    EqualPathCheckBox = new QCheckBox(QStringLiteral("与视频在同一文件夹"), output);
    EqualPathCheckBox->setObjectName(QStringLiteral("EqualPathCheckBox"));
    TypeComboBox = new QComboBox(output);
    TypeComboBox->setObjectName(QStringLiteral("TypeComboBox"));
    // The order counts: TypeComboBoxChange takes index 1 for ASS, and the index is what gets
    // stored.
    TypeComboBox->addItems({QStringLiteral("SubRip(SRT)"), QStringLiteral("Advanced SubStation Alpha(ASS)")});
    EncodeComboBox = new QComboBox(output);
    EncodeComboBox->setObjectName(QStringLiteral("EncodeComboBox"));
    // The index goes to the file writer as EncodingIndex, and loadChoices clamps to 0..4 for these
    // five items; a change here has to be matched in both places.
    EncodeComboBox->addItems({QStringLiteral("ANSI"), QStringLiteral("UTF-16 LE"), QStringLiteral("UTF-16 BE"),
                              QStringLiteral("UFT-8 BOM"), QStringLiteral("UTF-8")});
    WriteCheckBox = new QCheckBox(QStringLiteral("复盖已存在同名文件"), output);
    WriteCheckBox->setObjectName(QStringLiteral("WriteCheckBox"));
    ApplyCmdCheckBox = new QCheckBox(QStringLiteral("借用当前行的风格覆盖代码"), output);
    ApplyCmdCheckBox->setObjectName(QStringLiteral("ApplyCmdCheckBox"));
    ApplyStyleCheckBox = new QCheckBox(QStringLiteral("借用当前行的 ASS 样式"), output);
    ApplyStyleCheckBox->setObjectName(QStringLiteral("ApplyStyleCheckBox"));
    outLayout->addWidget(PathAdvDirectoryEdit, 0, 0, 1, 3);
    outLayout->addWidget(PathButton, 0, 3);
    outLayout->addWidget(EqualPathCheckBox, 0, 4);
    outLayout->addWidget(TypeComboBox, 1, 0);
    outLayout->addWidget(EncodeComboBox, 1, 1);
    outLayout->addWidget(WriteCheckBox, 1, 2, 1, 3);
    outLayout->addWidget(ApplyCmdCheckBox, 2, 0, 1, 2);
    outLayout->addWidget(ApplyStyleCheckBox, 2, 2, 1, 3);
    return output;
}

QHBoxLayout* TDVTimeForm::buildButtonRow()
{
    OKButton = new QPushButton(QStringLiteral("生成时间字幕文件(&O)"), this);
    OKButton->setObjectName(QStringLiteral("OKButton"));
    CancelButton = new QPushButton(QStringLiteral("取消(&C)"), this);
    CancelButton->setObjectName(QStringLiteral("CancelButton"));
    // The reverse of the other controls: it can be pressed only during a run, see
    // setControlsEnabled.
    CancelButton->setEnabled(false);
    CloseButton = new QPushButton(QStringLiteral("关闭(&C)"), this);
    CloseButton->setObjectName(QStringLiteral("CloseButton"));
    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(OKButton);
    buttons->addWidget(CancelButton);
    buttons->addWidget(CloseButton);
    return buttons;
}

void TDVTimeForm::loadChoices()
{
    // The stored choices.
    QStringList exts = ed_.Settings.MediaFileExts.split(QLatin1Char(';'), Qt::SkipEmptyParts);
    std::sort(exts.begin(), exts.end());
    SearchExtComboBox->addItems(exts);
    // The box is editable, so a stored type that is missing from the list still appears as its
    // text.
    SearchExtComboBox->setCurrentText(params_.SearchExt);
    EqualPathCheckBox->setChecked(params_.EqualPath);
    DateTypeComboBox->setCurrentIndex(params_.DateType);
    TimeTypeComboBox->setCurrentIndex(params_.TimeType);
    DoubleLineCheckBox->setChecked(params_.DoubleLine);
    WriteCheckBox->setChecked(params_.CoverWrite);
    ApplyCmdCheckBox->setChecked(params_.ApplyCmd);
    ApplyStyleCheckBox->setChecked(params_.ApplyStyle);
    TypeComboBox->setCurrentIndex(params_.Type);
    // The encoding starts from the editor's settings, not from params_, and the destructor does
    // not write it back. A value outside the list is pulled in: 7 becomes 4, -1 becomes 0.
    EncodeComboBox->setCurrentIndex(qBound(0, ed_.Settings.DefaultEncodeIndex, 4));
}

void TDVTimeForm::connectControls()
{
    // Both folder questions, for the output and for the search, go through this function object,
    // so replacing it replaces the system dialog in both. It opens at the current output folder.
    ChooseFolder = [this](const QString& Title) {
        return QFileDialog::getExistingDirectory(this, Title, PathAdvDirectoryEdit->text());
    };
    connect(DVListBox, &QListWidget::itemSelectionChanged, this, &TDVTimeForm::DVListBoxClick);
    // The first press of a plain double click has already selected the row, so removing the
    // selection removes that row.
    connect(DVListBox, &QListWidget::itemDoubleClicked, this, &TDVTimeForm::ClearButtonClick);
    connect(ClearButton, &QPushButton::clicked, this, &TDVTimeForm::ClearButtonClick);
    connect(OpenDVButton, &QPushButton::clicked, this, &TDVTimeForm::OpenDVButtonClick);
    connect(OpenPathButton, &QPushButton::clicked, this, &TDVTimeForm::OpenPathButtonClick);
    // Runs inside the processEvents call of AddFolder, which is still at work; it may only raise
    // the flag and leave the tidying to that method.
    connect(StopSearchButton, &QPushButton::clicked, this, [this] { stopSearch_ = true; });
    connect(TypeComboBox, &QComboBox::currentIndexChanged, this, &TDVTimeForm::TypeComboBoxChange);
    // Shares the handler of the type box, because that handler also shows or hides the output
    // folder controls.
    connect(EqualPathCheckBox, &QCheckBox::toggled, this, &TDVTimeForm::TypeComboBoxChange);
    connect(PathButton, &QPushButton::clicked, this, [this] {
        const QString dir = ChooseFolder(InterfaceText(QStringLiteral("请指定输出文件夹：")));
        // An empty result means the question was cancelled; the folder entered before stays.
        if (!dir.isEmpty())
            PathAdvDirectoryEdit->setText(dir);
    });
    connect(OKButton, &QPushButton::clicked, this, [this] { OKButtonClick(); });
    // The run looks at this flag between files, so a file already begun is finished first.
    connect(CancelButton, &QPushButton::clicked, this, [this] { cancelState_ = true; });
    connect(CloseButton, &QPushButton::clicked, this, &QDialog::reject);
}

TDVTimeForm::~TDVTimeForm()
{
    // The controls can still be read here: Qt deletes child widgets in the base class destructor,
    // after this body. The output folder, the two correction times and the encoding are not
    // stored.
    params_.EqualPath = EqualPathCheckBox->isChecked();
    params_.DateType = DateTypeComboBox->currentIndex();
    params_.TimeType = TimeTypeComboBox->currentIndex();
    params_.DoubleLine = DoubleLineCheckBox->isChecked();
    params_.CoverWrite = WriteCheckBox->isChecked();
    params_.ApplyCmd = ApplyCmdCheckBox->isChecked();
    params_.ApplyStyle = ApplyStyleCheckBox->isChecked();
    params_.SearchExt = SearchExtComboBox->currentText();
    params_.Type = TypeComboBox->currentIndex();
    params_.Save();
}

void TDVTimeForm::TypeComboBoxChange()
{
    // Besides hiding an option that has no use for SRT, this visibility is what OKButtonClick
    // later reads to tell ASS output from SRT.
    ApplyStyleCheckBox->setVisible(TypeComboBox->currentIndex() == 1);
    // The editor is asked on each call whether there is a style to borrow; a disabled box may
    // still show a stored tick, which OKButtonClick then ignores.
    ApplyStyleCheckBox->setEnabled(DVTimeCanBorrowStyle(ed_));
    PathAdvDirectoryEdit->setVisible(!EqualPathCheckBox->isChecked());
    PathButton->setVisible(!EqualPathCheckBox->isChecked());
}

// Serves as the refresh after each change of the list as well as the selection handler, so code
// that adds or removes rows has to call it.
void TDVTimeForm::DVListBoxClick()
{
    int widest = 0;
    for (int i = 0; i < DVListBox->count(); ++i)
        widest = std::max(widest, DVListBox->fontMetrics().horizontalAdvance(DVListBox->item(i)->text()));
    // The scroll range is the widest text plus 10, less the visible width: 700 in a view of 600
    // gives 110, and texts that fit give 0.
    DVListBox->horizontalScrollBar()->setRange(0, std::max(0, widest + 10 - DVListBox->viewport()->width()));
    FilesGroupBox->setTitle(InterfaceText(
        DVListBox->count() > 0 ? QStringLiteral(" DV视频文件列表(共") + QString::number(DVListBox->count())
                                     + QStringLiteral("个) ")
                               : QStringLiteral(" DV视频文件列表 ")));
    ClearButton->setEnabled(!DVListBox->selectedItems().isEmpty());
}

void TDVTimeForm::ClearButtonClick()
{
    // Deleting an item also takes it off the list widget. selectedItems returns a separate list,
    // so the deletions do not disturb the loop over it.
    qDeleteAll(DVListBox->selectedItems());
    DVListBoxClick();
}

void TDVTimeForm::AddFiles(const QStringList& Files)
{
    // A path already listed is skipped. As each new path is added before the next is tested, a
    // repeat within Files is caught too.
    for (const QString& f : Files)
        if (DVListBox->findItems(f, Qt::MatchExactly).isEmpty())
            DVListBox->addItem(f);
    DVListBoxClick();
}

void TDVTimeForm::OpenDVButtonClick()
{
    QString mask = ed_.Settings.MediaFileExts;
    // The file dialog wants the patterns of one filter parted by spaces, and the filters
    // themselves by ";;": "*.avi;*.mp4" becomes "*.avi *.mp4". A cancelled dialog returns no
    // files, and AddFiles then adds nothing.
    mask.replace(QLatin1Char(';'), QLatin1Char(' '));
    const QStringList files = QFileDialog::getOpenFileNames(
        this, InterfaceText(QStringLiteral("打开DV视频文件(可多选)")), QString(),
        InterfaceText(QStringLiteral("视频文件")) + QStringLiteral(" (") + mask + QStringLiteral(");;")
            + InterfaceText(QStringLiteral("所有文件")) + QStringLiteral(" (*)"));
    AddFiles(files);
}

void TDVTimeForm::OpenPathButtonClick()
{
    // Cuts the leading "*." for the prompt, so "*.avi" reads "avi".
    const QString ext = SearchExtComboBox->currentText().mid(2);
    const QString dir = ChooseFolder(InterfaceText(QStringLiteral("　　 将以下路径(含各级子目录)中所有类型为“") + ext
                                                   + QStringLiteral("”的文件加入视频文件列表：")));
    if (!dir.isEmpty())
        AddFolder(dir);
}

// Searches Dir for the chosen type and merges the result into the list, with the stop button in
// place of the remove button meanwhile. The call returns only after the search has ended and the
// closing message has been answered.
void TDVTimeForm::AddFolder(const QString& Dir)
{
    const QString ext = SearchExtComboBox->currentText().mid(2);
    // A stop left from an earlier search would otherwise end this one at its first callback.
    stopSearch_ = false;
    ClearButton->hide();
    StopSearchButton->show();
    QString searchExt = SearchExtComboBox->currentText();
    // Takes out the first star: "*.avi" becomes ".avi", passed on as ".AVI". Without a star the
    // count is 0 and the text stays as it is.
    searchExt.remove(searchExt.indexOf(QLatin1Char('*')), searchExt.contains(QLatin1Char('*')) ? 1 : 0);
    // Override cursors stack up, so this needs its matching restore once the search returns.
    QApplication::setOverrideCursor(Qt::BusyCursor);
    bool stopped = false;
    const QStringList found = FindVideoFiles(
        Dir, searchExt.toUpper(),
        [this] {
            // The click on the stop button is delivered by processEvents, so the flag is read
            // right after it. The guard object covers just this nested handling of events.
            const HandlingEvents handling;
            QApplication::processEvents();
            return !stopSearch_;
        },
        &stopped);
    QApplication::restoreOverrideCursor();
    // The present rows are copied out first because clear() destroys them. Whatever the search
    // returned is merged, also after a stop; the two cases differ only in the message.
    QStringList all;
    for (int i = 0; i < DVListBox->count(); ++i)
        all << DVListBox->item(i)->text();
    DVListBox->clear();
    DVListBox->addItems(MergeFileLists(all, found));
    DVListBoxClick();
    DVListBox->scrollToBottom();
    StopSearchButton->hide();
    ClearButton->show();
    const QString quoted = QStringLiteral("\"") + Dir + QStringLiteral("\"");
    if (stopped)
        MsgBox(this, QStringLiteral("添加视频文件"), MB_ICONWARNING,
               QStringLiteral("在 ") + quoted + QStringLiteral(" 路径下搜索视频文件被中断！"));
    else
        MsgBox(this, QStringLiteral("添加视频文件"), MB_ICONINFORMATION,
               QStringLiteral("已将 ") + quoted + QStringLiteral(" 路径下所有类型为 \"") + ext
                   + QStringLiteral("\" 的文件添加到视频文件列表！"));
}

// Switches the controls for a run and back, with CancelButton always the opposite of the rest.
// Disabling FilesGroupBox disables the list and the buttons inside it.
void TDVTimeForm::setControlsEnabled(bool On)
{
    CancelButton->setEnabled(!On);
    const QList<QWidget*> controls{FilesGroupBox,    PathAdvDirectoryEdit, PathButton,       EqualPathCheckBox,
                                   DateTypeComboBox, TimeTypeComboBox,     DoubleLineCheckBox, ApplyCmdCheckBox,
                                   OKButton,         WriteCheckBox,        CloseButton};
    for (QWidget* w : controls)
        w->setEnabled(On);
}

// Adds the change of view to the enabling: during a run the progress bar and its label replace the
// row of list buttons.
void TDVTimeForm::lockForRun(bool Locked)
{
    setControlsEnabled(!Locked);
    listButtons_->setVisible(!Locked);
    FileListProgressBar->setVisible(Locked);
    ProgressLabel->setVisible(Locked);
}

int TDVTimeForm::OKButtonClick()
{
    // Both checks come before anything is locked, so an early return leaves the dialog as it was.
    // The first also ensures that the percentage below never divides by zero.
    if (DVListBox->count() == 0) {
        MsgBox(this, QStringLiteral("提示"), MB_OK, QStringLiteral("DV文件列表中无文件，请添加！"));
        return 0;
    }
    // An empty box fails this test too. The path is trimmed here and again when it goes into the
    // options, so both use the same folder.
    if (!EqualPathCheckBox->isChecked() && !QFileInfo(PathAdvDirectoryEdit->text().trimmed()).isDir()) {
        MsgBox(this, QStringLiteral("提示"), MB_OK, QStringLiteral("定保存时间码字幕文件的文件夹不存在，请重新指定！"));
        return 0;
    }
    // Clears a cancel from an earlier run, which would end this one before its first file.
    cancelState_ = false;
    // Reset before lockForRun shows the bar, so the last run's 100% does not appear.
    FileListProgressBar->setValue(0);
    ProgressLabel->setText(QStringLiteral("0%"));
    lockForRun(true);
    if (player_)
        player_->MPCClose(false);

    // All choices are copied into options before the loop handles any events; a control changed
    // during the run does not affect its files.
    DVTimeFileOptions options;
    options.Cues.DatePattern = DateTypeComboBox->currentText();
    options.Cues.TimePattern = TimeTypeComboBox->currentText();
    options.Cues.Words = SystemClockWords();
    options.Cues.DoubleLine = DoubleLineCheckBox->isChecked();
    // Normalised again, so the value does not depend on editingFinished having been sent.
    options.Cues.Shown = NormalizeTimeStr(MaskEdit1->text(), false);
    options.Cues.Corrected = NormalizeTimeStr(MaskEdit2->text(), false);
    if (ApplyCmdCheckBox->isChecked())
        options.Cues.Prefix = DVTimePrefix(ed_);
    // isVisibleTo asks whether the box would show if the dialog were shown, so the test also works
    // while the dialog itself is hidden. False means SRT, and the ASS fields keep their defaults.
    if (ApplyStyleCheckBox->isVisibleTo(this)) {
        // A tick counts only while the box is enabled. A borrowed style gives mode 2, plain ASS
        // gives mode 1.
        const bool borrowed = ApplyStyleCheckBox->isEnabled() && ApplyStyleCheckBox->isChecked();
        options.Cues.AssMode = borrowed ? 2 : 1;
        options.Cues.DialogPrefix = DVTimeDialogPrefix(ed_);
        options.AssHead = DVTimeAssHead(ed_, borrowed);
        // Without a dialogue prefix from the editor, mode 2 falls back to 1.
        if (options.Cues.DialogPrefix.isEmpty())
            options.Cues.AssMode = 1;
    }
    // An empty folder stands for the one the video is in.
    options.Folder = EqualPathCheckBox->isChecked() ? QString() : PathAdvDirectoryEdit->text().trimmed();
    options.EncodingIndex = EncodeComboBox->currentIndex();
    options.Overwrite = WriteCheckBox->isChecked();

    QApplication::setOverrideCursor(Qt::BusyCursor);
    int written = 0;
    // Taken once: files dropped on the dialog during the run are appended behind these rows and
    // wait for the next run.
    const int count = DVListBox->count();
    for (int i = 0; i < count; ++i) {
        {
            // The inner braces end the guard's life before the file is written, so it covers the
            // event handling alone.
            const HandlingEvents handling;
            QApplication::processEvents();
        }
        // Tested after the events and before the next file; files already written stay and are
        // counted in the message.
        if (cancelState_)
            break;
        // An empty result counts as no file written, but the progress still moves on.
        if (!WriteDVTimeFile(DVListBox->item(i)->text(), options).isEmpty())
            ++written;
        // Whole-number division: three files give 33, 66 and 100, so the last file always ends at
        // 100.
        const int percent = (i + 1) * 100 / count;
        FileListProgressBar->setValue(percent);
        ProgressLabel->setText(QString::number(percent) + QLatin1Char('%'));
    }
    QApplication::restoreOverrideCursor();
    // The controls come back before the message, while the progress stays in view until it is
    // answered; lockForRun then restores the button row.
    setControlsEnabled(true);
    MsgBox(this, QStringLiteral("生成DV时间码"), MB_OK,
           QStringLiteral("共生成了 ") + QString::number(written) + QStringLiteral(" 个DV时间码字幕文件！"));
    lockForRun(false);
    return written;
}

void TDVTimeForm::dragEnterEvent(QDragEnterEvent* Event)
{
    // Qt delivers the drop only if the drag was accepted here, so a drag without local files is
    // turned away at once.
    if (!DroppedFiles(Event->mimeData()).isEmpty())
        Event->acceptProposedAction();
}

void TDVTimeForm::dropEvent(QDropEvent* Event)
{
    // Goes through AddFiles, so dropped paths that are already listed are skipped and the title is
    // refreshed.
    AddFiles(DroppedFiles(Event->mimeData()));
    Event->acceptProposedAction();
}

#include "moc_DVTimeForm.cpp"
