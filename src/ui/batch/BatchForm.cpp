/*
 * Collects what a batch is to do: the source files, where and as what type and encoding the
 * results go, and whether a command script runs. The constructor builds the controls, fills them
 * from the registry and only then connects them; the destructor writes most of the choices back.
 * Changes to the file list end in listChanged, which adapts the form to an empty or filled list,
 * while changes of type or script go through CheckASSTemplate, which can force the type. The form
 * runs nothing itself: OkButtonClick sets Ret to 1 and closes, and Options gives the choices as
 * one record.
 */
#include "ui/batch/BatchForm.h"

#include "core/CodePages.h"
#include "core/FileRoutines.h"
#include "core/MsgBox.h"
#include "core/RegistryRoutines.h"
#include "editor/BatchToolHost.h"
#include "editor/Editor.h"
#include "editor/FileCommandHost.h"
#include "platform/Registry.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QDragEnterEvent>
#include <QDropEvent>
#include <QFileInfo>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMimeData>
#include <QPushButton>
#include <QShortcut>
#include <QVBoxLayout>

namespace {


// The text before the first tab of a code page line; a line without a tab is shown whole.
QString CodePageName(const QString& Line)
{
    return Line.section(u'\t', 0, 0);
}

// A line that yields 0 stands for the system's ANSI code page, so the result is a number that can
// be used directly.
int CodePageOf(const QString& Line)
{
    const int codePage = CodePageOfListLine(Line);
    return codePage != 0 ? codePage : GetAnsiCodePage();
}

} // namespace

// The order matters. loadChoices sets check boxes and lists while no handler listens, so it also
// sets the visibility and enabled states that depend on them; connecting earlier would run the
// handlers on half-loaded values.
TBatchForm::TBatchForm(Editor& Ed, const QStringList& CodePageList, QWidget* Parent)
    : DialogForm(Parent)
    , Key(QStringLiteral("Software\\Lumetra\\\\DialogsParameter\\Batch"))
    , ed_(Ed)
    , codePages_(CodePageList)
{
    setObjectName(QStringLiteral("BatchForm"));
    setWindowTitle(InterfaceText(QStringLiteral("字幕文件批量转换及操作")));
    setWindowFlag(Qt::WindowStaysOnTopHint, true);
    setAcceptDrops(true);

    buildSourceGroup();
    buildTargetGroup();
    QGroupBox* cmdGroup = buildCommandGroup();
    QHBoxLayout* bottom = buildButtonRow();
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(SourceGroupBox, 1);
    layout->addWidget(ObjectGroupBox);
    layout->addWidget(cmdGroup);
    layout->addLayout(bottom);
    loadChoices();
    connectControls();
}

void TBatchForm::buildSourceGroup()
{
    // The source list.
    SourceGroupBox = new QGroupBox(this);
    FileNameHintList = new QListWidget(SourceGroupBox);
    FileNameHintList->setObjectName(QStringLiteral("FileNameHintList"));
    FileNameHintList->setSelectionMode(QAbstractItemView::ExtendedSelection);
    FileNameHintList->setMinimumHeight(140);
    FileNameHintList->setContextMenuPolicy(Qt::ActionsContextMenu);
    auto* selectAll = new QAction(InterfaceText(QStringLiteral("全选")), FileNameHintList);
    selectAll->setShortcut(QKeySequence(QStringLiteral("Ctrl+A")));
    // With widget scope the two shortcuts work only while the list has the focus, so Delete and
    // Ctrl+A keep their usual meaning in the edit fields.
    selectAll->setShortcutContext(Qt::WidgetShortcut);
    connect(selectAll, &QAction::triggered, FileNameHintList, &QListWidget::selectAll);
    auto* remove = new QAction(InterfaceText(QStringLiteral("移除所选")), FileNameHintList);
    remove->setShortcut(QKeySequence(Qt::Key_Delete));
    remove->setShortcutContext(Qt::WidgetShortcut);
    connect(remove, &QAction::triggered, this, &TBatchForm::RemoveSelected);
    FileNameHintList->addActions({selectAll, remove});
    connect(FileNameHintList, &QListWidget::itemDoubleClicked, this, &TBatchForm::RemoveSelected);
    // The button is a child of the list and lies over it, outside any layout; eventFilter gives it
    // its place. It must exist before the filter is installed, because the filter uses it at the
    // list's first resize.
    CurrentFileButton = new QPushButton(FileNameHintList);
    FileNameHintList->installEventFilter(this);
    CurrentFileButton->setObjectName(QStringLiteral("CurrentFileButton"));
    CurrentFileButton->setText(InterfaceText(QStringLiteral("请将需批量处理的文件拖入本源文件列表框\n(当前可对正在编辑的字幕文件进行批量操作)")));
    connect(CurrentFileButton, &QPushButton::clicked, this, &TBatchForm::openClick);
    OpenButton = new QPushButton(QStringLiteral("添加源文件(&O)"), SourceGroupBox);
    OpenButton->setObjectName(QStringLiteral("OpenButton"));
    OpenButton->setToolTip(QStringLiteral("打开文件对话框将多个文件追加到以上列表中"));
    connect(OpenButton, &QPushButton::clicked, this, &TBatchForm::openClick);
    ClearButton = new QPushButton(QStringLiteral("移出所选(&C)"), SourceGroupBox);
    ClearButton->setObjectName(QStringLiteral("ClearButton"));
    ClearButton->setToolTip(QStringLiteral("将以上列表中所选择的文件名从表中删除(不会删除文件)"));
    connect(ClearButton, &QPushButton::clicked, this, &TBatchForm::RemoveSelected);
    SourceCodePageComboBox = new QComboBox(SourceGroupBox);
    SourceCodePageComboBox->setObjectName(QStringLiteral("SourceCodePageComboBox"));
    // Automatic detection comes ahead of the code pages, so entry n of this list is codePages_
    // entry n - 1. Options undoes that shift.
    SourceCodePageComboBox->addItem(InterfaceText(QStringLiteral("自动识别")));
    for (const QString& line : codePages_)
        SourceCodePageComboBox->addItem(CodePageName(line));
    SourceCodePageComboBox->setCurrentIndex(0);
    auto* sourceButtons = new QHBoxLayout;
    sourceButtons->addWidget(OpenButton);
    sourceButtons->addWidget(ClearButton);
    sourceButtons->addStretch();
    sourceButtons->addWidget(new QLabel(QStringLiteral("ANSI 代码页: "), SourceGroupBox));
    sourceButtons->addWidget(SourceCodePageComboBox);
    auto* sourceLayout = new QVBoxLayout(SourceGroupBox);
    sourceLayout->addWidget(FileNameHintList, 1);
    sourceLayout->addLayout(sourceButtons);
}

void TBatchForm::buildTargetGroup()
{
    // The targets.
    ObjectGroupBox = new QGroupBox(QStringLiteral(" 批量处理"), this);
    ObjectGroupBox->setObjectName(QStringLiteral("ObjectGroupBox"));
    SaveAdvDirectoryEdit = new QLineEdit(ObjectGroupBox);
    SaveAdvDirectoryEdit->setObjectName(QStringLiteral("SaveAdvDirectoryEdit"));
    SourcePathCheckBox = new QCheckBox(QStringLiteral("与源文件相同"), ObjectGroupBox);
    SourcePathCheckBox->setObjectName(QStringLiteral("SourcePathCheckBox"));
    SourcePathCheckBox->setToolTip(QStringLiteral("选择后目标文件与源文件在同一文件夹，否则由以下输入框指定"));
    FileNameCheckBox = new QCheckBox(QStringLiteral("将源文件名中的字符串"), ObjectGroupBox);
    FileNameCheckBox->setObjectName(QStringLiteral("FileNameCheckBox"));
    FileNameCheckBox->setToolTip(QStringLiteral("选择后将替换目标文件名中指定的字符串"));
    FromEdit = new QLineEdit(ObjectGroupBox);
    FromEdit->setObjectName(QStringLiteral("FromEdit"));
    ToEdit = new QLineEdit(ObjectGroupBox);
    ToEdit->setObjectName(QStringLiteral("ToEdit"));
    auto* toLabel = new QLabel(QStringLiteral("替换(若空则追加)为"), ObjectGroupBox);
    toLabel->setToolTip(QStringLiteral("如果被替换字符串为空则在文件名后追加替换字符串"));
    TypeComboBox = new QComboBox(ObjectGroupBox);
    TypeComboBox->setObjectName(QStringLiteral("TypeComboBox"));
    TypeComboBox->addItems(BatchTypeItems());
    SupSetButton = new QPushButton(QStringLiteral("SUP 默认参数"), ObjectGroupBox);
    SupSetButton->setObjectName(QStringLiteral("SupSetButton"));
    CoverCheckBox = new QCheckBox(QStringLiteral(" 覆盖已存在的同名文件"), ObjectGroupBox);
    CoverCheckBox->setObjectName(QStringLiteral("CoverCheckBox"));
    EncodingComboBox = new QComboBox(ObjectGroupBox);
    EncodingComboBox->setObjectName(QStringLiteral("EncodingComboBox"));
    EncodingComboBox->addItems(BatchEncodingItems());
    ObjectCodePageComboBox = new QComboBox(ObjectGroupBox);
    ObjectCodePageComboBox->setObjectName(QStringLiteral("ObjectCodePageComboBox"));
    // Preselects the system's ANSI code page; when no line matches it, the first entry stays
    // chosen. Unlike the source list this one has no extra entry, so its indexes are those of
    // codePages_.
    int ansi = 0;
    for (int i = 0; i < codePages_.size(); ++i) {
        ObjectCodePageComboBox->addItem(CodePageName(codePages_.at(i)));
        if (CodePageOf(codePages_.at(i)) == GetAnsiCodePage() && ansi == 0)
            ansi = i;
    }
    ObjectCodePageComboBox->setCurrentIndex(ansi);
    ObjectCodePageComboBox->setEnabled(false);
    auto* grid = new QGridLayout(ObjectGroupBox);
    grid->addWidget(new QLabel(QStringLiteral("目标文件夹: "), ObjectGroupBox), 0, 0);
    grid->addWidget(SaveAdvDirectoryEdit, 0, 1, 1, 3);
    grid->addWidget(SourcePathCheckBox, 0, 4);
    grid->addWidget(FileNameCheckBox, 1, 0, 1, 1);
    grid->addWidget(FromEdit, 1, 1);
    grid->addWidget(toLabel, 1, 2);
    grid->addWidget(ToEdit, 1, 3, 1, 2);
    grid->addWidget(new QLabel(QStringLiteral("类型: "), ObjectGroupBox), 2, 0);
    grid->addWidget(TypeComboBox, 2, 1, 1, 2);
    grid->addWidget(SupSetButton, 2, 3);
    grid->addWidget(CoverCheckBox, 2, 4);
    grid->addWidget(new QLabel(QStringLiteral("编码: "), ObjectGroupBox), 3, 0);
    grid->addWidget(EncodingComboBox, 3, 1, 1, 2);
    grid->addWidget(new QLabel(QStringLiteral("ANSI 代码页: "), ObjectGroupBox), 3, 3);
    grid->addWidget(ObjectCodePageComboBox, 3, 4);
}

// The group is returned rather than kept, since the constructor needs it only to place it in the
// main layout.
QGroupBox* TBatchForm::buildCommandGroup()
{
    // The command list.
    auto* cmdGroup = new QGroupBox(QStringLiteral(" 批量操作 "), this);
    AnnexCheckBox = new QCheckBox(QStringLiteral("添加附件"), cmdGroup);
    AnnexCheckBox->setObjectName(QStringLiteral("AnnexCheckBox"));
    // The caption comes from the command itself, so the button reads the same as the command does
    // elsewhere.
    BatchAnnexButton = new QPushButton(ed_.Actions.CaptionOf(ActionId::Action_Annex), cmdGroup);
    BatchAnnexButton->setObjectName(QStringLiteral("BatchAnnexButton"));
    CmdCheckBox = new QCheckBox(QStringLiteral("对文件执行批量操作"), cmdGroup);
    CmdCheckBox->setObjectName(QStringLiteral("CmdCheckBox"));
    CmdButton = new QPushButton(QStringLiteral("批量操作脚本(&P)..."), cmdGroup);
    CmdButton->setObjectName(QStringLiteral("CmdButton"));
    auto* cmdLayout = new QHBoxLayout(cmdGroup);
    cmdLayout->addWidget(AnnexCheckBox);
    cmdLayout->addWidget(BatchAnnexButton);
    cmdLayout->addStretch();
    cmdLayout->addWidget(CmdCheckBox);
    cmdLayout->addWidget(CmdButton);
    return cmdGroup;
}

QHBoxLayout* TBatchForm::buildButtonRow()
{
    OkButton = new QPushButton(QStringLiteral("执行(&O)"), this);
    OkButton->setObjectName(QStringLiteral("OkButton"));
    CancelButton = new QPushButton(QStringLiteral("关闭(&C)"), this);
    CancelButton->setObjectName(QStringLiteral("CancelButton"));
    auto* bottom = new QHBoxLayout;
    bottom->addStretch();
    bottom->addWidget(OkButton);
    bottom->addSpacing(10);
    bottom->addWidget(CancelButton);
    bottom->addStretch();
    return bottom;
}

// The script is stored as one string with a CR LF between commands, the form CmdButtonClick
// writes. Skipping empty parts makes an empty value an empty list instead of a list with one blank
// command.
void TBatchForm::loadChoices()
{
    // The stored choices.
    CmdActionList = RegReadStr(Key, QStringLiteral("CmdList"), QString()).split(QStringLiteral("\r\n"), Qt::SkipEmptyParts);
    SourcePathCheckBox->setChecked(RegReadBool(Key, QStringLiteral("SameFolder"), false));
    CoverCheckBox->setChecked(RegReadBool(Key, QStringLiteral("Overwrite"), false));
    CmdCheckBox->setChecked(RegReadBool(Key, QStringLiteral("ExecuteScript"), false));
    // SavePath is kept with a closing separator. Without a stored folder it is SubTitles inside
    // the user's documents folder.
    SavePath = AddBackslash(RegReadStr(Key, QStringLiteral("SavePath"),
                                       AddBackslash(GetSpecialFolder(sfMyDocuments)) + QStringLiteral("SubTitles/")));
    SaveAdvDirectoryEdit->setText(SavePath);
    SaveAdvDirectoryEdit->setVisible(!SourcePathCheckBox->isChecked());
    // The stored number is forced into the list's range, so a damaged entry cannot leave the box
    // without a choice: -1 becomes 0, and a number too high becomes the SUP entry.
    TypeComboBox->setCurrentIndex(qBound(0, RegReadInt(Key, QStringLiteral("SubtitleType"), 0), kSupTypeIndex));
    // A default encoding from the settings takes precedence over the stored one. It counts from
    // the entry after the first, so a DefaultEncodeIndex of 2 selects entry 3.
    const int encoding = ed_.Settings.EnableDefaultEncode ? ed_.Settings.DefaultEncodeIndex + 1
                                                          : RegReadInt(Key, QStringLiteral("Encoding"), 0);
    EncodingComboBox->setCurrentIndex(qBound(0, encoding, int(EncodingComboBox->count()) - 1));
    AnnexCheckBox->setChecked(ed_.BatchAnnex);
    // The rename check box is not stored and starts off, so its two fields start disabled.
    FromEdit->setEnabled(false);
    ToEdit->setEnabled(false);
    CmdButton->setEnabled(CmdCheckBox->isChecked());
    SupSetButton->setVisible(TypeComboBox->currentIndex() == kSupTypeIndex);
    // The two command buttons are usable only if their command is known and has something bound to
    // it; Find may give null.
    const Action* sup = ed_.Actions.Find(ActionId::Action_Spp2Pgs);
    SupSetButton->setEnabled(sup && sup->Bound());
    const Action* annex = ed_.Actions.Find(ActionId::Action_Annex);
    BatchAnnexButton->setEnabled(annex && annex->Bound());
    // ManualSel holds the type the user wants, apart from what the box shows, so that a type
    // forced by the script can be undone later.
    ManualSel = TypeComboBox->currentIndex();
}

void TBatchForm::connectControls()
{
    // SavePath follows each keystroke, trimmed and with its closing separator, so the other
    // methods read it rather than the field.
    connect(SaveAdvDirectoryEdit, &QLineEdit::textChanged, this,
            [this](const QString& Text) { SavePath = AddBackslash(Text.trimmed()); });
    connect(SourcePathCheckBox, &QCheckBox::toggled, this, [this](bool On) { SaveAdvDirectoryEdit->setVisible(!On); });
    connect(FileNameCheckBox, &QCheckBox::toggled, this, [this](bool On) {
        FromEdit->setEnabled(On);
        ToEdit->setEnabled(On);
    });
    connect(FromEdit, &QLineEdit::textChanged, this, [this](const QString& Text) { FromStr = Text.trimmed(); });
    connect(ToEdit, &QLineEdit::textChanged, this, [this](const QString& Text) { ToStr = Text.trimmed(); });
    // activated reports only the user's own choice. With currentIndexChanged, the type set by
    // CheckASSTemplate would arrive in typeChosen and overwrite ManualSel.
    connect(TypeComboBox, &QComboBox::activated, this, &TBatchForm::typeChosen);
    connect(EncodingComboBox, &QComboBox::currentIndexChanged, this,
            [this](int Index) { ObjectCodePageComboBox->setEnabled(Index == 1); });
    // clicked is likewise limited to the user, unlike toggled, which also answers setChecked.
    connect(CmdCheckBox, &QCheckBox::clicked, this, &TBatchForm::cmdChecked);
    connect(CmdButton, &QPushButton::clicked, this, &TBatchForm::CmdButtonClick);
    connect(AnnexCheckBox, &QCheckBox::clicked, this, [this](bool On) { ed_.BatchAnnex = On; });
    connect(BatchAnnexButton, &QPushButton::clicked, this, [this] { ed_.Actions.Execute(ActionId::Action_Annex); });
    connect(SupSetButton, &QPushButton::clicked, this, [this] {
        // The SUP command only stores the format and rate of the batch.
        ed_.BatchCtx.ActionSender = BatchSender::Option;
        ed_.Actions.Execute(ActionId::Action_Spp2Pgs);
        // Reset at once, so that a later use of the command from elsewhere is not taken for this
        // button's.
        ed_.BatchCtx.ActionSender = BatchSender::None;
    });
    connect(OkButton, &QPushButton::clicked, this, &TBatchForm::OkButtonClick);
    connect(CancelButton, &QPushButton::clicked, this, [this] {
        Ret = 2;
        close();
    });

    // These steps need the finished form: listChanged gives it the look of an empty list, and
    // CheckASSTemplate tests the loaded type against the loaded script. The latter may show its
    // message here, before the window itself appears.
    ConvertInterfaceTexts(this);
    listChanged();
    CheckASSTemplate();
    resize(640, 560);
}

// Choices are stored however the window was closed, cancelling included. The controls are still
// alive in this body, since Qt deletes child widgets after it. The script is not written here
// because CmdButtonClick saves it on each change. If the key cannot be opened, nothing is stored.
TBatchForm::~TBatchForm()
{
    Registry reg;
    if (!reg.OpenKey(Key, true))
        return;
    reg.WriteString(QStringLiteral("SavePath"), SavePath);
    reg.WriteBool(QStringLiteral("SameFolder"), SourcePathCheckBox->isChecked());
    reg.WriteBool(QStringLiteral("Overwrite"), CoverCheckBox->isChecked());
    reg.WriteBool(QStringLiteral("ExecuteScript"), CmdCheckBox->isChecked());
    reg.WriteInteger(QStringLiteral("SubtitleType"), TypeComboBox->currentIndex());
    // While the settings dictate the encoding, the box shows their value; writing it would replace
    // the user's own stored choice.
    if (!ed_.Settings.EnableDefaultEncode)
        reg.WriteInteger(QStringLiteral("Encoding"), EncodingComboBox->currentIndex());
}

// Adds names in the order given and skips empty ones and those already listed. Since present grows
// along, repeats within Files are caught too: adding a, b, a to a list that holds b adds a single
// a. The comparison is exact, letter case included.
void TBatchForm::AddFiles(const QStringList& Files)
{
    QStringList present;
    for (int i = 0; i < FileNameHintList->count(); ++i)
        present << FileNameHintList->item(i)->text();
    for (const QString& file : Files) {
        if (file.isEmpty() || present.contains(file))
            continue;
        present << file;
        FileNameHintList->addItem(file);
    }
    listChanged();
}

// Deleting a list item also takes it out of its list. selectedItems returns a separate list of
// pointers, so the deletions do not disturb the loop.
void TBatchForm::RemoveSelected()
{
    qDeleteAll(FileNameHintList->selectedItems());
    listChanged();
}

// Serves both the add button and the large button over the empty list. If the dialog fills only
// FileName, that one name is used, and AddFiles drops it when it is empty.
void TBatchForm::openClick()
{
    OpenDialogQuery query;
    query.Title = InterfaceText(QStringLiteral("请选择需要处理的字幕文件(可多选)"));
    query.Filter = InterfaceText(QStringLiteral("字幕文件|*.srt;*.ssa;*.ass;*.lrc|SRT 字幕文件|*.srt|SSA 字幕文件|*.ssa|"
                                    "ASS 字幕文件|*.ass|LRC 歌词文件|*.lrc|所有文件|*.*"));
    query.Mode = OpenDialogMode::MultiFile;
    if (ed_.Files().OpenDialogExecute(query))
        AddFiles(query.Files.isEmpty() ? QStringList{query.FileName} : query.Files);
}

// Has to follow each change of the list. Without files there are no targets to describe, so the
// target group disappears and the large button returns; a script can then still be run on the
// document being edited.
void TBatchForm::listChanged()
{
    const int count = FileNameHintList->count();
    CurrentFileButton->setVisible(count == 0);
    ObjectGroupBox->setVisible(count > 0);
    SourceGroupBox->setTitle(InterfaceText(count > 0 ? QStringLiteral(" 源文件(共") + QString::number(count) + QStringLiteral("个) ")
                                         : QStringLiteral(" 源文件 ")));
    updateOkButton();
}

// Files alone are enough for a conversion, and a script alone is enough for the open document;
// with neither there is nothing to start. Both the list and the script check box therefore lead
// here.
void TBatchForm::updateOkButton()
{
    OkButton->setEnabled(CmdCheckBox->isChecked() || FileNameHintList->count() > 0);
}

// The choice is recorded before the check, which may move the box to another type but leaves
// ManualSel alone.
void TBatchForm::typeChosen()
{
    ManualSel = TypeComboBox->currentIndex();
    SupSetButton->setVisible(ManualSel == kSupTypeIndex);
    CheckASSTemplate();
}

// Switching the script on may force the type, and switching it off brings back the user's own.
// With ManualSel at 0 and a template command in the script the box goes to 3, then back to 0. The
// SUP button is updated last because either path can have changed the type.
void TBatchForm::cmdChecked()
{
    const bool on = CmdCheckBox->isChecked();
    CmdButton->setEnabled(on);
    updateOkButton();
    TypeComboBox->setEnabled(true);
    if (on)
        CheckASSTemplate();
    else if (ManualSel >= 0)
        TypeComboBox->setCurrentIndex(ManualSel);
    SupSetButton->setVisible(TypeComboBox->currentIndex() == kSupTypeIndex);
}

// Script lines are recognised by the hint text of their command, so the template command is found
// by comparing against its hint. It permits only two results, type 3 (ASS) and SUP; any other type
// is set to 3 after a message. ManualSel keeps the former choice.
void TBatchForm::CheckASSTemplate()
{
    if (ManualSel != -1)
        TypeComboBox->setEnabled(true);
    const QString hint = ed_.Actions.HintOf(ActionId::Action_ApplyTemplate);
    for (const QString& line : std::as_const(CmdActionList)) {
        if (line != hint)
            continue;
        const int type = TypeComboBox->currentIndex();
        if (type != kSupTypeIndex && type != 3) {
            MsgBox(this, QStringLiteral("提示"), MB_ICONINFORMATION,
                   QStringLiteral("因在批量处理脚本中选择了“") + line +
                       QStringLiteral("”命令, 故只能保存为 ASS 字幕或导出为 SUP 字幕！"));
            TypeComboBox->setCurrentIndex(3);
            SupSetButton->setVisible(false);
        }
        // One match settles the matter; going on would repeat the search for a command listed
        // twice.
        break;
    }
}

// The editor works on a copy, so cancelling leaves the script as it was. An accepted script is
// stored at once and takes effect in this window even if the registry key cannot be opened. The
// new script may contain the template command, hence the check at the end.
void TBatchForm::CmdButtonClick()
{
    QStringList lines = CmdActionList;
    if (!ed_.BatchTools().EditCommandList(lines))
        return;
    CmdActionList = lines;
    Registry reg;
    if (reg.OpenKey(Key, true))
        reg.WriteString(QStringLiteral("CmdList"), CmdActionList.join(QStringLiteral("\r\n")));
    CheckASSTemplate();
}

void TBatchForm::SetSavePath(const QString& Folder)
{
    // The folder as typed stays shown while it is the same folder.
    if (Folder == SavePath)
        return;
    SaveAdvDirectoryEdit->setText(Folder);
    // Has to come after setText, whose change handler puts a trimmed path with a closing separator
    // into SavePath; this assignment leaves exactly the folder that was passed.
    SavePath = Folder;
}

// The target folder matters only if there are files and they do not go beside their sources.
// Declining to create it keeps the window open so that another folder can be entered. mkpath also
// creates missing parent folders.
void TBatchForm::OkButtonClick()
{
    if (FileNameHintList->count() > 0 && !SourcePathCheckBox->isChecked() && !QFileInfo(SavePath).isDir()) {
        if (MsgBox(this, QStringLiteral("提示"), MB_YESNO | MB_ICONINFORMATION,
                   QStringLiteral("保存文件夹") + SavePath + QStringLiteral("不存在, 要创建它吗？")) != IDYES)
            return;
        QDir().mkpath(SavePath);
    }
    Ret = 1;
    close();
}

// Copies the current choices, so later changes in the form do not reach the record. The script
// goes along even if it is not to be executed; ExecuteScript tells which.
BatchRunOptions TBatchForm::Options() const
{
    BatchRunOptions o;
    for (int i = 0; i < FileNameHintList->count(); ++i)
        o.Files << FileNameHintList->item(i)->text();
    o.SavePath = SavePath;
    o.SameFolder = SourcePathCheckBox->isChecked();
    o.Rename = FileNameCheckBox->isChecked();
    o.FromStr = FromStr;
    o.ToStr = ToStr;
    o.TypeIndex = TypeComboBox->currentIndex();
    o.EncodingIndex = EncodingComboBox->currentIndex();
    const int target = ObjectCodePageComboBox->currentIndex();
    o.TargetCodePage = target >= 0 && target < codePages_.size() ? CodePageOf(codePages_.at(target)) : GetAnsiCodePage();
    const int source = SourceCodePageComboBox->currentIndex();
    // Entry 0, automatic detection, is passed on as -1. Otherwise the extra first entry is taken
    // off: source entry 3 means codePages_ entry 2, whereas target entry 3 means codePages_ entry
    // 3.
    o.SourceCodePage = source > 0 && source <= codePages_.size() ? CodePageOf(codePages_.at(source - 1)) : -1;
    o.Overwrite = CoverCheckBox->isChecked();
    o.ExecuteScript = CmdCheckBox->isChecked();
    o.CmdActionList = CmdActionList;
    return o;
}

// Ret starts at 2 with each showing, so a form closed by its frame counts as cancelled even if an
// earlier showing ended with 1. The focus goes to the close button, not to the one that starts the
// batch.
void TBatchForm::showEvent(QShowEvent* Event)
{
    DialogForm::showEvent(Event);
    Ret = 2;
    CancelButton->setFocus();
}

// Accepts anything that carries URLs; dropEvent then picks out the local files.
void TBatchForm::dragEnterEvent(QDragEnterEvent* Event)
{
    if (Event->mimeData()->hasUrls())
        Event->acceptProposedAction();
}

// URLs that are not local files are skipped, so a drop of web links alone leaves the list as it
// was.
void TBatchForm::dropEvent(QDropEvent* Event)
{
    QStringList files;
    for (const QUrl& url : Event->mimeData()->urls())
        if (url.isLocalFile())
            files << FullFilePath(url.toLocalFile());
    AddFiles(files);
    Event->acceptProposedAction();
}

bool TBatchForm::eventFilter(QObject* Watched, QEvent* Event)
{
    // The big button stands centred over the empty list.
    if (Watched == FileNameHintList && Event->type() == QEvent::Resize) {
        // The button gets three quarters of the width and half of the height: over a list of 400
        // by 200 it stands at 50, 50 and measures 300 by 100. The event is still passed on below,
        // so the list handles its own resize as usual.
        const QSize s = FileNameHintList->size();
        CurrentFileButton->setGeometry(s.width() / 8, s.height() / 4, s.width() * 3 / 4, s.height() / 2);
    }
    return DialogForm::eventFilter(Watched, Event);
}

#include "moc_BatchForm.cpp"
