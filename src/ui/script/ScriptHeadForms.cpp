/*
 * Builds three dialogs in code, one for the script head, one for a template and one for the
 * attachment list, and implements the ScriptToolWindows calls that open them and other editor
 * windows. The script head dialog copies its parameters into controls and writes them back only
 * after OK. The template dialog instead rewrites the caller's state at each choice, and the
 * attachment dialog passes each action to its session and refills its grid when that succeeds.
 * File choosers fetch their start folder and note the chosen one under the same filter text. Calls
 * that need the host, the panes, the commands or the fields do nothing while a required pointer is
 * null.
 */
#include "ui/script/ScriptHeadForms.h"

#include "ui/common/EntryPanes.h"
#include "ui/script/EffectForm.h"
#include "ui/script/TagEditorWindows.h"
#include "ui/script/SearchScriptForm.h"
#include "ui/script/StyleEditForm.h"

#include "ui/common/ComboBoxTyping.h"
#include "ui/common/DialogFolders.h"
#include "ui/common/DialogHost.h"

#include "core/MsgBox.h"
#include "script/Attachments.h"
#include "player/MediaFileSearch.h"
#include "player/MediaProperties.h"
#include "editor/Editor.h"
#include "commands/file/FileDialogChoices.h"
#include "shell/OptionsModel.h"

#include <QCheckBox>
#include <QComboBox>
#include <QEventLoop>
#include <QFileDialog>
#include <QFileInfo>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTableWidget>
#include <QVBoxLayout>

namespace {

// An open/save filter "Name|*.a;*.b|..." as the file dialogs take it.
QString QtFilter(const QString& Filter)
{
    // The ";;" is the separator Qt's file dialogs expect between filters, so "A|*.a;*.b|B|*.*"
    // gives two entries with one ";;" between them.
    QStringList out;
    for (const FilterEntry& e : FilterEntries(Filter))
        out << NameFilterText(e);
    return out.join(QStringLiteral(";;"));
}

} // namespace

// ---- Script head ----

TScriptEdiTForm::TScriptEdiTForm(QWidget* Parent, Editor& Ed)
    : DialogForm(Parent)
    , ed_(Ed)
{
    // Set here, before the first show, because changing the window flags of a visible widget hides
    // it.
    setWindowFlags(windowFlags() | Qt::WindowStaysOnTopHint);
    auto* form = new QFormLayout;
    // Each call appends a row, so the order of the calls below is the order of the fields on
    // screen. The form's parent link owns the edits; the members are plain pointers to them.
    auto edit = [&](const char* Label) {
        auto* e = new QLineEdit(this);
        form->addRow(QString::fromUtf8(Label), e);
        return e;
    };
    TitleEdit = edit("标题:");
    ScripTEdit = edit("脚本:");
    TransEdit = edit("翻译:");
    TimingEdit = edit("时间轴:");
    EditingEdit = edit("编辑:");
    SynchPoinTEdit = edit("同步点:");
    ScriptUpdatedEdit = edit("编修者:");
    UpdateDetailsEdit = edit("更新摘要:");

    auto* resGroup = new QGroupBox(QStringLiteral(" 参考像素 "), this);
    MeasurePixelComboBox = new QComboBox(resGroup);
    MeasurePixelComboBox->setEditable(true);
    // Without NoInsert, pressing Enter in the editable box would add the typed text to its list.
    MeasurePixelComboBox->setInsertPolicy(QComboBox::NoInsert);
    // Typing is checked key by key: no completion may slip an "x" in.
    MeasurePixelComboBox->setCompleter(nullptr);
    MeasurePixelComboBox->addItems(PreviewPixelItems());
    MeasurePixelComboBox->setCurrentText(QStringLiteral("1920x1080"));
    WatchComboBoxTyping(MeasurePixelComboBox, this);
    // Leaving the box for another control checks it.
    WatchComboBoxLeft(MeasurePixelComboBox, [this](QWidget* To) { MeasurePixelComboBoxExit(To); });
    GetResButton = new QPushButton(QStringLiteral("与视频文件相同"), resGroup);
    DefaultCheckBox = new QCheckBox(QStringLiteral("设定为新建SSA/ASS字幕默认值"), resGroup);
    auto* resLayout = new QGridLayout(resGroup);
    resLayout->addWidget(MeasurePixelComboBox, 0, 0);
    resLayout->addWidget(GetResButton, 0, 1);
    resLayout->addWidget(DefaultCheckBox, 1, 0, 1, 2);

    auto* optGroup = new QGroupBox(QStringLiteral(" 选项 "), this);
    auto* optLayout = new QFormLayout(optGroup);
    // The index of an item is the WrapStyle value itself: Execute sets and reads it without a
    // table. The items must therefore stay in the order 0 to 3.
    WrapStyleComboBox = new QComboBox(optGroup);
    WrapStyleComboBox->addItems({"0: 智能换行，上行较宽", "1: 于词尾处换行，仅于\\N断行", "2: 不自动换行，于\\n及\\N断行",
                                 "3: 智能换行，下行较宽"});
    // Index 0 stands for Collisions being true and index 1 for false; Execute relies on this order
    // both ways.
    CollisionsComboBox = new QComboBox(optGroup);
    CollisionsComboBox->addItems({"Normal: 正常", "Reverse: 颠倒"});
    ScaledCheckBox = new QCheckBox(QStringLiteral("等比例缩放边框和阴影"), optGroup);
    optLayout->addRow(QStringLiteral("换行方式:"), WrapStyleComboBox);
    optLayout->addRow(QStringLiteral("冲突处理:"), CollisionsComboBox);
    optLayout->addRow(ScaledCheckBox);

    OkButton = new QPushButton(QStringLiteral("确定(&O)"), this);
    CancelButton = new QPushButton(QStringLiteral("取消(&C)"), this);
    OkButton->setDefault(true);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(OkButton);
    buttons->addWidget(CancelButton);
    auto* main = new QVBoxLayout(this);
    main->addLayout(form);
    main->addWidget(resGroup);
    main->addWidget(optGroup);
    main->addLayout(buttons);

    connect(OkButton, &QPushButton::clicked, this, &TScriptEdiTForm::OkButtonClick);
    connect(CancelButton, &QPushButton::clicked, this, &QDialog::reject);
    connect(GetResButton, &QPushButton::clicked, this, &TScriptEdiTForm::GetResButtonClick);
    // The signal is clicked and not toggled: CheckDefault ticks the box from code, and that must
    // not write the settings.
    connect(DefaultCheckBox, &QCheckBox::clicked, this, &TScriptEdiTForm::DefaultCheckBoxClick);
    // textActivated comes only from a choice by the user. Code that sets the text itself has to
    // call CheckDefault afterwards, as GetResButtonClick and Execute do.
    connect(MeasurePixelComboBox, &QComboBox::textActivated, this, [this] { CheckDefault(); });
}

// Returning true swallows the event, so a refused character never reaches the box. Events not
// decided here go on to the base class.
bool TScriptEdiTForm::eventFilter(QObject* Watched, QEvent* Event)
{
    if (IsComboBoxTyping(Watched, MeasurePixelComboBox)) {
        if (Event->type() == QEvent::KeyPress) {
            // Keys that type no character (Tab, Enter, Esc, Backspace) keep their work.
            const QString t = static_cast<QKeyEvent*>(Event)->text();
            // Arrow keys give an empty text and Backspace a control character; both fail this test
            // and pass through, so editing and moving in the box still work.
            if (t.size() != 1 || !t.at(0).isPrint())
                return false;
            // The text passed is the one before the key takes effect, together with the new
            // character. The result is negated because the filter answers "stop this key" while
            // the function answers "accept it".
            return !ResolutionKeyAccepted(MeasurePixelComboBox->currentText(), t.at(0));
        }
        if (Event->type() == QEvent::FocusIn)
            CheckDefault();
    }
    return DialogForm::eventFilter(Watched, Event);
}

// Ticks the box exactly when the size in the combo box equals the stored default. With a default
// of 1920 by 1080, "1920x1080" ticks it and "1920x800" clears it, since both numbers must match.
void TScriptEdiTForm::CheckDefault()
{
    // Starting from 0 gives the comparison below defined values even if the text yields no
    // numbers.
    int x = 0, y = 0;
    ReadResolutionText(MeasurePixelComboBox->currentText(), x, y);
    DefaultCheckBox->setChecked(x == ed_.Settings.DefaultPlayResX && y == ed_.Settings.DefaultPlayResY);
}

// Ticking stores the size in the settings at once, not at OK, so a later Cancel does not take it
// back. Clearing the tick writes nothing and the stored default stays as it was.
void TScriptEdiTForm::DefaultCheckBoxClick()
{
    int x = 0, y = 0;
    ReadResolutionText(MeasurePixelComboBox->currentText(), x, y);
    if (DefaultCheckBox->isChecked() && ResolutionAllowed(x, y)) {
        ed_.Settings.DefaultPlayResX = x;
        ed_.Settings.DefaultPlayResY = y;
    }
}

// Takes the size from the first source that applies: the open player, a film found for the
// subtitle file, or a film the user picks. The box changes only when both width and height are
// above 0.
void TScriptEdiTForm::GetResButtonClick()
{
    // The film that plays gives its size at once.
    if (ed_.Host().PlayerWindowOpen()) {
        if (ed_.PlayMedia.PlayResX > 0 && ed_.PlayMedia.PlayResY > 0) {
            MeasurePixelComboBox->setCurrentText(ResolutionText(ed_.PlayMedia.PlayResX, ed_.PlayMedia.PlayResY));
            CheckDefault();
        }
        // With the player window open the search ends here even if the film has no size yet; no
        // file dialog follows.
        return;
    }
    const QString exts = ed_.Settings.MediaFileExts;
    // A script without a source file has no name to search by, so it goes straight to the file
    // dialog.
    QString film = SourceFn.isEmpty() ? QString() : SearchFileName(SourceFn, exts);
    if (film.isEmpty()) {
        film = QFileDialog::getOpenFileName(
            this, InterfaceText(QStringLiteral("打开视频文件")), QFileInfo(SourceFn).absolutePath(),
            QtFilter(InterfaceText(QStringLiteral("视频文件|") + exts + QStringLiteral("|所有文件|*.*"))));
        if (film.isEmpty())
            return;
    }
    // The caption is kept from the button itself, so the text put back after the probe is exactly
    // the one it had before.
    const QString caption = GetResButton->text();
    GetResButton->setText(InterfaceText(QStringLiteral("请稍候...")));
    const TMediaProperties p = GetVideoProperties(film);
    GetResButton->setText(caption);
    // A film that could not be identified or has no picture size leaves the box and the default
    // tick untouched.
    if (p.MediaType != 0 && p.PlayResX > 0 && p.PlayResY > 0) {
        MeasurePixelComboBox->setCurrentText(ResolutionText(p.PlayResX, p.PlayResY));
        CheckDefault();
    }
}

// Runs when the focus leaves the size box; To is the control that receives it. A size that fails
// the check brings the focus back and shows a message, except on the way to OK or Cancel.
void TScriptEdiTForm::MeasurePixelComboBoxExit(const QWidget* To)
{
    // Moving the focus back and opening the message shift the focus again, which could call this
    // method a second time; exitChecking_ stops that. The visibility test ignores focus changes
    // while the dialog is not on screen.
    if (exitChecking_ || !isVisible())
        return;
    if (ResolutionBoxLeft(ed_, MeasurePixelComboBox->currentText()))
        return;
    // Left for OK, which refuses the size itself, or for Cancel, which takes
    // nothing from the box.
    if (To == OkButton || To == CancelButton)
        return;
    // The flag stays up until the message is closed. The focus is set before the message opens, so
    // the size box is where the user returns to.
    exitChecking_ = true;
    MeasurePixelComboBox->setFocus();
    MsgBox(nullptr, QString(), MB_OK | MB_TOPMOST, InterfaceText(kResolutionTooSmall), IDOK);
    exitChecking_ = false;
}

// The dialog is accepted only with an allowed size; otherwise it stays open with the focus in the
// size box. Execute relies on this and reads the size back without checking it again.
void TScriptEdiTForm::OkButtonClick()
{
    int x = 0, y = 0;
    ReadResolutionText(MeasurePixelComboBox->currentText(), x, y);
    if (!ResolutionAllowed(x, y)) {
        MsgBox(this, windowTitle(), MB_OK | MB_ICONWARNING, kResolutionTooSmall, IDOK);
        MeasurePixelComboBox->setFocus();
        return;
    }
    accept();
}

// Returns true after OK, with P filled from the controls. Any other way of closing returns false
// and leaves P unchanged. With a Host the dialog runs as a tool window, without one it is modal.
bool TScriptEdiTForm::Execute(QWidget* Parent, Editor& Ed, ScriptEditParams& P, const QString& Caption,
                              DialogHost* Host)
{
    TScriptEdiTForm f(Parent, Ed);
    f.setWindowTitle(Caption);
    f.SourceFn = Ed.Doc.SourceFileName;
    f.TitleEdit->setText(P.SubTitle);
    f.ScripTEdit->setText(P.SubScript);
    f.TransEdit->setText(P.Translation);
    f.TimingEdit->setText(P.Timing);
    f.EditingEdit->setText(P.Editing);
    f.SynchPoinTEdit->setText(P.SynchPoint);
    f.ScriptUpdatedEdit->setText(P.ScriptUpdated);
    f.UpdateDetailsEdit->setText(P.UpdateDetails);
    f.MeasurePixelComboBox->setCurrentText(ResolutionText(P.PlayResX, P.PlayResY));
    // A value outside the list is moved to the nearest end: 7 shows as 3 and -1 as 0. After OK the
    // shown value is what P receives.
    f.WrapStyleComboBox->setCurrentIndex(qBound(0, P.WrapStyle, 3));
    f.CollisionsComboBox->setCurrentIndex(P.Collisions ? 0 : 1);
    f.ScaledCheckBox->setChecked(P.ScaledBorderAndShadow);
    // Setting the text from code raises no textActivated, so the tick has to be worked out here.
    f.CheckDefault();
    if (Host) {
        // A tool window: the film and the other views stay usable while the
        // main window's conflicting commands are off and closing is refused.
        QEventLoop wait;
        // The local loop keeps this call waiting without making the dialog modal, and f, which
        // lives on the stack, must outlast it. OK, Cancel and closing the window each emit
        // finished, which ends the wait. The connection is made before show, so no finish can be
        // missed.
        connect(&f, &QDialog::finished, &wait, &QEventLoop::quit);
        Host->SetToolWindow(&f);
        f.show();
        wait.exec();
        // Must come before f is destroyed at the end of this function, or the host would keep a
        // pointer to a dead window.
        Host->SetToolWindow(nullptr);
    } else {
        f.exec();
    }
    if (f.result() != QDialog::Accepted)
        return false;
    P.SubTitle = f.TitleEdit->text();
    P.SubScript = f.ScripTEdit->text();
    P.Translation = f.TransEdit->text();
    P.Timing = f.TimingEdit->text();
    P.Editing = f.EditingEdit->text();
    P.SynchPoint = f.SynchPoinTEdit->text();
    P.ScriptUpdated = f.ScriptUpdatedEdit->text();
    P.UpdateDetails = f.UpdateDetailsEdit->text();
    // These fields go straight into P, which is why this is done only after the acceptance test
    // above.
    ReadResolutionText(f.MeasurePixelComboBox->currentText(), P.PlayResX, P.PlayResY);
    P.WrapStyle = f.WrapStyleComboBox->currentIndex();
    P.Collisions = f.CollisionsComboBox->currentIndex() == 0;
    P.ScaledBorderAndShadow = f.ScaledCheckBox->isChecked();
    return true;
}

// ---- Template ----

TSaveTemplateForm::TSaveTemplateForm(QWidget* Parent, TemplateDialogState& State)
    : DialogForm(Parent)
    , state_(State)
{
    setWindowFlags(windowFlags() | Qt::WindowStaysOnTopHint | Qt::WindowMaximizeButtonHint);
    setMinimumSize(480, 560);
    setWindowTitle(State.Caption.isEmpty() ? QStringLiteral("生成ASS模板") : State.Caption);
    TitlePanel = new QLabel(State.Title, this);
    TemplateRichEdit = new QPlainTextEdit(this);
    TemplateRichEdit->setReadOnly(true);
    TemplateRichEdit->setLineWrapMode(QPlainTextEdit::NoWrap);
    auto* panel2 = new QLabel(QStringLiteral("中外文字幕可分别指定不同的风格样式及层次并应用到其他字幕文件"), this);
    auto* group = new QGroupBox(QStringLiteral(" 风格样式及字幕层次 "), this);
    CnStyleComboBox = new QComboBox(group);
    EnStyleComboBox = new QComboBox(group);
    CnLayerComboBox = new QComboBox(group);
    EnLayerComboBox = new QComboBox(group);
    CnStyleComboBox->addItems(State.StyleNames);
    EnStyleComboBox->addItems(State.StyleNames);
    // The layers are offered as the texts "0" to "9", because the choices store layers as text and
    // are matched by text below.
    for (int i = 0; i <= 9; ++i) {
        CnLayerComboBox->addItem(QString::number(i));
        EnLayerComboBox->addItem(QString::number(i));
    }
    // findText gives -1 for a text that is not in the list, and the box then shows no choice.
    CnStyleComboBox->setCurrentIndex(CnStyleComboBox->findText(State.Choices.CnStyle));
    EnStyleComboBox->setCurrentIndex(EnStyleComboBox->findText(State.Choices.EnStyle));
    CnLayerComboBox->setCurrentIndex(CnLayerComboBox->findText(State.Choices.CnLayer));
    EnLayerComboBox->setCurrentIndex(EnLayerComboBox->findText(State.Choices.EnLayer));
    auto* grid = new QGridLayout(group);
    grid->addWidget(new QLabel(QStringLiteral("中文："), group), 0, 0);
    grid->addWidget(CnStyleComboBox, 0, 1);
    grid->addWidget(CnLayerComboBox, 0, 2);
    grid->addWidget(new QLabel(QStringLiteral("外文："), group), 1, 0);
    grid->addWidget(EnStyleComboBox, 1, 1);
    grid->addWidget(EnLayerComboBox, 1, 2);
    DelScriptCheckBox = new QCheckBox(QStringLiteral("应用本模板时删除被应用字幕文件中所有风格覆盖代码"), this);
    DelScriptCheckBox->setChecked(State.Choices.DelScript);
    OkButton = new QPushButton(QStringLiteral("确定(&O)"), this);
    CancelButton = new QPushButton(QStringLiteral("取消(&C)"), this);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(OkButton);
    buttons->addSpacing(8);
    buttons->addWidget(CancelButton);
    buttons->addStretch();
    auto* main = new QVBoxLayout(this);
    main->addWidget(TitlePanel);
    main->addWidget(TemplateRichEdit, 1);
    main->addWidget(panel2);
    main->addWidget(group);
    main->addWidget(DelScriptCheckBox);
    main->addLayout(buttons);
    for (QComboBox* c : {CnStyleComboBox, EnStyleComboBox, CnLayerComboBox, EnLayerComboBox})
        connect(c, &QComboBox::activated, this, [this] { Modifyed(); });
    connect(DelScriptCheckBox, &QCheckBox::clicked, this, [this] { Modifyed(); });
    connect(OkButton, &QPushButton::clicked, this, &QDialog::accept);
    connect(CancelButton, &QPushButton::clicked, this, &QDialog::reject);
    // Called once by hand after the controls have their values, since it reads them all; this also
    // fills the preview for the first time.
    Modifyed();
}

// Copies the controls into the caller's state and shows the resulting lines. It runs at every
// change, so the state follows the dialog even before OK.
void TSaveTemplateForm::Modifyed()
{
    // The values are matched to the fields by position: Chinese style, foreign style, the delete
    // flag, then the Chinese and foreign layers. Reordering the fields of Choices would need the
    // same change here.
    state_.Choices = {CnStyleComboBox->currentText(), EnStyleComboBox->currentText(), DelScriptCheckBox->isChecked(),
                      CnLayerComboBox->currentText(), EnLayerComboBox->currentText()};
    // The input is the result of the previous call, not the lines the dialog started with, so
    // WithChoices has to replace earlier choices and not add to them.
    state_.Lines = WithChoices(state_.Lines, state_.Choices);
    TemplateRichEdit->setPlainText(state_.Lines.join(QLatin1Char('\n')));
}

// State has already been changed by the dialog when this returns, also after Cancel; the caller
// has to go by the return value.
bool TSaveTemplateForm::Execute(QWidget* Parent, TemplateDialogState& State)
{
    TSaveTemplateForm f(Parent, State);
    return f.exec() == QDialog::Accepted;
}

// ---- Attachments ----

TAnnexForm::TAnnexForm(QWidget* Parent, Editor& Ed, AnnexSession& Session)
    : DialogForm(Parent, true)
    , ed_(Ed)
    , session_(Session)
{
    setWindowTitle(QStringLiteral("附件列表"));
    setMinimumSize(520, 250);
    AnnexStringGrid = new QTableWidget(this);
    AnnexStringGrid->setColumnCount(4);
    AnnexStringGrid->setHorizontalHeaderLabels({InterfaceText(QStringLiteral("附件名称")),
                                                InterfaceText(QStringLiteral("大小")),
                                                InterfaceText(QStringLiteral("类型")),
                                                InterfaceText(QStringLiteral("字体名"))});
    AnnexStringGrid->setSelectionBehavior(QAbstractItemView::SelectRows);
    AnnexStringGrid->setSelectionMode(QAbstractItemView::SingleSelection);
    AnnexStringGrid->setEditTriggers(QAbstractItemView::NoEditTriggers);
    // A header row only: no row numbers take width from the columns.
    AnnexStringGrid->verticalHeader()->hide();
    // The columns follow the grid's width (a resize, the vertical scroll bar
    // coming or going; the width the grid is shown at).
    gridViewport_ = AnnexStringGrid->viewport();
    gridViewport_->installEventFilter(this);
    FontsButton = new QPushButton(QStringLiteral("附加字体(&F)"), this);
    GraphicsButton = new QPushButton(QStringLiteral("附加图片(&G)"), this);
    ExtractButton = new QPushButton(QStringLiteral("提取(&E)"), this);
    DeleteButton = new QPushButton(QStringLiteral("删除(&D)"), this);
    CloseButton = new QPushButton(QStringLiteral("关闭(&C)"), this);
    BatchCheckBox = new QCheckBox(QStringLiteral("加入批量操作"), this);
    // The tick is read by AnnexDialog after the dialog has closed and is handed to the session
    // there.
    BatchCheckBox->setChecked(true);
    auto* panel = new QHBoxLayout;
    for (QWidget* w : std::initializer_list<QWidget*>{FontsButton, GraphicsButton, ExtractButton, DeleteButton,
                                                      BatchCheckBox})
        panel->addWidget(w);
    panel->addStretch();
    panel->addWidget(CloseButton);
    auto* main = new QVBoxLayout(this);
    main->addWidget(AnnexStringGrid, 1);
    main->addLayout(panel);

    // Connected before the first fill below, so that selecting the first row enables the buttons.
    connect(AnnexStringGrid, &QTableWidget::itemSelectionChanged, this, &TAnnexForm::selectionChanged);
    // An empty path means the user cancelled. The grid is refilled only when the session reports
    // that the font was attached.
    connect(FontsButton, &QPushButton::clicked, this, [this] {
        const QString filter = InterfaceText(QStringLiteral("字体文件|*.ttf"));
        const QString f = QFileDialog::getOpenFileName(this, InterfaceText(QStringLiteral("打开字体文件")),
                                                       DialogStartFolder(ed_, filter), QtFilter(filter));
        NoteDialogFolder(filter, f);
        if (!f.isEmpty() && session_.AttachFont(f))
            AnnexChanged();
    });
    connect(GraphicsButton, &QPushButton::clicked, this, [this] {
        const QString filter = InterfaceText(QStringLiteral("图片文件|*.bmp;*.jpg;*.jpeg;*.gif;*.ico;*.wmf"));
        const QString f = QFileDialog::getOpenFileName(this, InterfaceText(QStringLiteral("打开图片文件")),
                                                       DialogStartFolder(ed_, filter), QtFilter(filter));
        NoteDialogFolder(filter, f);
        if (!f.isEmpty() && session_.AttachPicture(f))
            AnnexChanged();
    });
    // A grid row number is also the index in the document's attachment list, because AnnexChanged
    // fills the rows in list order. Refilling after a deletion keeps the two in step.
    connect(DeleteButton, &QPushButton::clicked, this, [this] {
        if (session_.Delete(selectedRow()))
            AnnexChanged();
    });
    connect(ExtractButton, &QPushButton::clicked, this, [this] {
        // The row is taken once, before the save dialog opens, and serves for the suggested name,
        // the filter and the extraction alike.
        const int row = selectedRow();
        if (row < 0)
            return;
        // Offered without the folders the entry's name may hold.
        const QString name = SafeAttachmentName(AnnexRowOf(ed_.Doc.AnnexList().value(row)).Name);
        // The suggested path lies in the folder of the subtitle file.
        const QString target = QFileDialog::getSaveFileName(
            this, QString(), QFileInfo(ed_.Doc.SourceFileName).absoluteDir().filePath(name),
            QtFilter(session_.ExtractFilter(row)));
        if (!target.isEmpty())
            session_.Extract(row, target);
    });
    connect(CloseButton, &QPushButton::clicked, this, &QDialog::reject);
    selectionChanged(); // nothing selected yet
    AnnexChanged();
}

bool TAnnexForm::eventFilter(QObject* Watched, QEvent* Event)
{
    // (Compared by the pointer kept: the viewport still has events while
    // the grid is being destroyed.) A width taken while the dialog was
    // hidden is told by no resize.
    if (Watched == gridViewport_ && (Event->type() == QEvent::Resize || Event->type() == QEvent::Show))
        layoutColumns();
    return DialogForm::eventFilter(Watched, Event);
}

// The columns together stay slightly narrower than the viewport, which leaves no need for a
// horizontal scroll bar. At a width of 704 the shared part is (704 - 300) / 2 - 2 = 200, so the
// four columns take 700 pixels.
void TAnnexForm::layoutColumns()
{
    // Size and type at 150 pixels; name and font name share the rest.
    const int shared = (gridViewport_->width() - 300) / 2 - 2;
    AnnexStringGrid->setColumnWidth(0, shared);
    AnnexStringGrid->setColumnWidth(1, 150);
    AnnexStringGrid->setColumnWidth(2, 150);
    AnnexStringGrid->setColumnWidth(3, shared);
}

// Gives -1 when nothing is selected. The grid allows one whole row at a time, so the top of the
// first range is that row.
int TAnnexForm::selectedRow() const
{
    const QList<QTableWidgetSelectionRange> r = AnnexStringGrid->selectedRanges();
    return r.isEmpty() ? -1 : r.first().topRow();
}

// Rebuilds the whole grid from the document's list and selects the first row. The earlier
// selection is not kept: after deleting the third attachment the first is selected. An empty list
// leaves no selection, so extracting and deleting stay disabled.
void TAnnexForm::AnnexChanged()
{
    const QStringList annex = ed_.Doc.AnnexList();
    // Cleared first and then selected, so that the buttons hear of both: a
    // refill resets the grid's selection without a word.
    AnnexStringGrid->clearSelection();
    AnnexStringGrid->clearContents();
    AnnexStringGrid->setRowCount(int(annex.size()));
    // The order of the cells must match the header labels set in the constructor. The grid takes
    // ownership of each new item, and clearContents above has deleted the old ones.
    for (int i = 0; i < annex.size(); ++i) {
        const AnnexRow r = AnnexRowOf(annex[i]);
        const QStringList cells{r.Name, r.Size, r.Section, r.FontName};
        for (int c = 0; c < 4; ++c)
            AnnexStringGrid->setItem(i, c, new QTableWidgetItem(cells[c]));
    }
    if (!annex.isEmpty())
        AnnexStringGrid->selectRow(0);
}

// Extracting and deleting need a row. The constructor also calls this directly, because no signal
// announces the initial state without a selection.
void TAnnexForm::selectionChanged()
{
    const bool selected = selectedRow() >= 0;
    ExtractButton->setEnabled(selected);
    DeleteButton->setEnabled(selected);
}

// When SetDefaults is false the host pointer is passed as it is, so a null host_ ends in the modal
// branch of Execute too.
bool ScriptToolWindows::ScriptEditDialog(ScriptEditParams& Params, const QString& Caption, bool SetDefaults)
{
    // A batch step's defaults are set from the modal script editor: no tool
    // window then, but a dialog modal over it.
    return TScriptEdiTForm::Execute(parent_, ed_, Params, Caption, SetDefaults ? nullptr : host_);
}

bool ScriptToolWindows::TemplateDialog(TemplateDialogState& State)
{
    return TSaveTemplateForm::Execute(parent_, State);
}

// Returns an empty string when the user cancels.
QString ScriptToolWindows::OpenTemplateFile(const QString& Title, const QString& Filter)
{
    const QString f = QFileDialog::getOpenFileName(parent_, Title, DialogStartFolder(ed_, Filter), QtFilter(Filter));
    NoteDialogFolder(Filter, f);
    return f;
}

QString ScriptToolWindows::SaveTemplateFile(const QString& Title, const QString& Filter)
{
    QString f = QFileDialog::getSaveFileName(parent_, Title, DialogStartFolder(ed_, Filter), QtFilter(Filter));
    NoteDialogFolder(Filter, f);
    // The extension is added only to a name without one: "a" becomes "a.template", while "a.txt"
    // stays as typed. The first test keeps a cancelled dialog's empty result from turning into a
    // bare extension.
    if (!f.isEmpty() && QFileInfo(f).suffix().isEmpty())
        f += QStringLiteral(".template");
    return f;
}

void ScriptToolWindows::AnnexDialog(AnnexSession& Session)
{
    TAnnexForm f(parent_, ed_, Session);
    f.exec();
    // Runs however the dialog was closed, since the attachment form has no separate OK. The form
    // is still alive here, so its check box can be read.
    Session.Close(f.BatchCheckBox->isChecked());
}

// Returns the chosen path for export (Save) or import, or an empty string on cancel. Both
// directions use one filter text, so they look up and note the folder under the same key.
QString ScriptToolWindows::ChooseStyleFile(bool Save)
{
    // This text already has Qt's form, a name with the pattern in parentheses, so it goes to the
    // dialogs without QtFilter, unlike the "Name|pattern" filters elsewhere.
    const QString filter = InterfaceText(QStringLiteral("自定义样式(")) + QStringLiteral("*.style)");
    if (Save) {
        QString name = QFileDialog::getSaveFileName(parent_, InterfaceText(QStringLiteral("导出自定义样式")),
                                                    DialogStartFolder(ed_, filter), filter);
        NoteDialogFolder(filter, name);
        // As with templates, a name without an extension gets one, and an empty name is left alone
        // so that the caller can tell a cancel.
        if (!name.isEmpty() && QFileInfo(name).suffix().isEmpty())
            name += QStringLiteral(".style");
        return name;
    }
    const QString name = QFileDialog::getOpenFileName(parent_, InterfaceText(QStringLiteral("导入自定义样式")),
                                                      DialogStartFolder(ed_, filter), filter);
    NoteDialogFolder(filter, name);
    return name;
}

void ScriptToolWindows::TagEditorWindow(ActionId Sender)
{
    // Only the host is required. Without panes the tag editor is opened with a null entry editor.
    if (host_)
        OpenTagEditor(ed_, *host_, panes_ ? panes_->EntryTextEditor() : nullptr, Sender);
}

void ScriptToolWindows::TagCodeWindow(const QString& Title, const QString& Code, const QString& DefaultCode,
                                      const std::function<void(const QString&)>& Applied)
{
    // Applied is handed on and not called here; without a host nothing opens and it is never run
    // from this call.
    if (host_)
        OpenTagCodeEditor(ed_, *host_, Title, Code, DefaultCode, Applied);
}

void ScriptToolWindows::StyleEditWindow()
{
    // The panes are passed by reference, so unlike in TagEditorWindow they must exist.
    if (host_ && panes_)
        OpenStyleEditor(ed_, *host_, *panes_);
}

void ScriptToolWindows::SearchScriptDialog()
{
    if (host_ && commands_)
        SearchScriptCommand(ed_, *host_, *commands_);
}

void ScriptToolWindows::EffectDialog()
{
    // Each of the three pointers is dereferenced in the call, so the dialog opens only when the
    // host, the commands and the fields are all set.
    if (host_ && commands_ && fields_)
        EffectCommand(ed_, *host_, *commands_, *fields_);
}

#include "moc_ScriptHeadForms.cpp"
