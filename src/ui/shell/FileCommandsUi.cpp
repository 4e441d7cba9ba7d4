#include "ui/shell/FileCommandsUi.h"

#include "ui/common/DialogFolders.h"

#include "core/MsgBox.h"
#include "formats/ClipboardFormat.h"
#include "editor/Editor.h"
#include "commands/file/FileDialogChoices.h"
#include "commands/file/FileMenuCommands.h"
#include "shell/ProgramSession.h"
#include "editor/RecentFiles.h"
#include "script/TagFolding.h"
#include "ui/common/EditorFormat.h"
#include "ui/common/SettingLook.h"
#include "ui/common/SubtitleFileDialog.h"
#include "ui/common/DialogFrame.h"
#include "ui/shell/MainForm.h"
#include "ui/shell/SourceViewForm.h"

#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QDragEnterEvent>
#include <QDropEvent>
#include <QFileInfo>
#include <QMenu>
#include <QMimeData>
#include <QStyle>
#include <QToolBar>
#include <QToolButton>
#include <QUrl>
#include <QWindow>

namespace {

// The local files a drag carries, in order.
QStringList DroppedFiles(const QMimeData* Data)
{
    QStringList files;
    if (!Data || !Data->hasUrls())
        return files;
    for (const QUrl& url : Data->urls()) {
        if (url.isLocalFile())
            files << url.toLocalFile();
    }
    return files;
}

QString FolderOf(const QString& FileName)
{
    return FileName.isEmpty() ? QString() : QFileInfo(FileName).absolutePath();
}

// Registers a dialog with the main window's frame while it is shown
// (shortcuts are cut to the global ones meanwhile).
struct DialogScope {
    QDialog& D;
    explicit DialogScope(QDialog& Dialog)
        : D(Dialog)
    {
        if (DialogFrame* frame = DialogFrame::Current())
            frame->DialogBoxShow(&D, false);
    }
    ~DialogScope()
    {
        if (DialogFrame* frame = DialogFrame::Current())
            frame->DialogBoxClose(&D, false);
    }
};

} // namespace

FileCommandsUi::FileCommandsUi(TMainForm& Form)
    : QObject(&Form)
    , form_(Form)
{
    setObjectName(QStringLiteral("FileCommandsUi"));
    Editor& ed = Form.editor();
    // The source view colors override codes as the entry editor does; it
    // shows the file as written, so codes are never folded there.
    SourceColoring = [&ed](QPlainTextEdit* Edit, int First, int Last) {
        ColorCodeRange(Edit, First, Last, SettingColor(ed.Settings.EditScriptColor, Qt::red));
    };
    buildRecentFiles();
    connect(&ed, &Editor::OpenFileListChanged, this, &FileCommandsUi::SetOpenFileItem);
    SetOpenFileItem();
    connectMenus();

    // The clipboard: whether it holds the program's data is known from its
    // change signal, not asked on every idle pass.
    connect(QGuiApplication::clipboard(), &QClipboard::dataChanged, this, &FileCommandsUi::updateClipboardState);
    updateClipboardState();

    // Files dropped anywhere on the window.
    Form.setAcceptDrops(true);
    qApp->installEventFilter(this);
}

void FileCommandsUi::buildRecentFiles()
{
    TMainForm& Form = form_;
    // The recent files: the File menu's items, a pop-up menu with the same
    // items and the tool bar button that pops it up.
    ReOpenAdvPopupMenu = new QMenu(&Form);
    ReOpenAdvPopupMenu->setObjectName(QStringLiteral("ReOpenAdvPopupMenu"));
    ReOpenAdvPopupMenu->setToolTipsVisible(true);
    if (QMenu* reopen = Form.findChild<QMenu*>(QStringLiteral("ReOpenAdvSub")))
        connect(reopen, &QMenu::triggered, this, [this, reopen](QAction* A) { reopenItem(reopen, A); });
    connect(ReOpenAdvPopupMenu, &QMenu::triggered, this,
            [this](QAction* A) { reopenItem(ReOpenAdvPopupMenu, A); });
    ReOpenSpeedButton = new QToolButton(&Form);
    ReOpenSpeedButton->setObjectName(QStringLiteral("ReOpenSpeedButton"));
    ReOpenSpeedButton->setToolTip(InterfaceText(QStringLiteral("重打开")));
    // The hint of the reopen menu: the status bar explains the button as that menu.
    ReOpenSpeedButton->setStatusTip(ReOpenSpeedButton->toolTip());
    ReOpenSpeedButton->setIcon(Form.style()->standardIcon(QStyle::SP_BrowserReload));
    connect(ReOpenSpeedButton, &QToolButton::clicked, this, [this] {
        const QAction* open = form_.action(ActionId::Action_Open);
        if (open && open->isEnabled())
            ReOpenAdvPopupMenu->popup(ReOpenSpeedButton->mapToGlobal(QPoint(0, ReOpenSpeedButton->height())));
    });
    if (auto* bar = Form.findChild<QToolBar*>(QStringLiteral("FileAdvToolBar"))) {
        QAction* save = Form.action(ActionId::Action_Save);
        if (save && bar->actions().contains(save))
            bar->insertWidget(save, ReOpenSpeedButton);
        else
            bar->addWidget(ReOpenSpeedButton);
    }
}

void FileCommandsUi::reopenItem(QMenu* Menu, QAction* Item)
{
    OnOpenFileItemsClick(form_.editor(), int(Menu->actions().indexOf(Item)));
    form_.IdlePass();
}

void FileCommandsUi::connectMenus()
{
    TMainForm& Form = form_;
    // The New menu marks the kind of the default new document.
    if (QMenu* newMenu = Form.findChild<QMenu*>(QStringLiteral("NewAdvSub"))) {
        connect(newMenu, &QMenu::aboutToShow, this, [this] {
            static const ActionId kinds[] = {ActionId::Action_NewSrt, ActionId::Action_NewSsa, ActionId::Action_NewAss,
                                            ActionId::Action_NewLrc};
            const int type = form_.editor().Settings.DefaultType;
            if (type < 0 || type > 3)
                return;
            const QAction* def = form_.action(ActionId::Action_NewDef);
            for (int k = 0; k < 4; ++k) {
                if (QAction* a = form_.action(kinds[k]))
                    a->setIcon(k == type && def ? def->icon() : QIcon());
            }
        });
    }
    // The entry list's pop-up menu: the list takes the focus.
    if (QMenu* brow = Form.findChild<QMenu*>(QStringLiteral("BrowAdvPopupMenu")))
        connect(brow, &QMenu::aboutToShow, this, [this] { form_.FocusEntryList(); });
}

FileCommandsUi::~FileCommandsUi()
{
    qApp->removeEventFilter(this);
}

FileCommandsUi* InstallFileCommandsUi(TMainForm& Form)
{
    return new FileCommandsUi(Form);
}

QWidget* FileCommandsUi::dialogParent() const
{
    // Over a dialog that asks for a file, which then gets the focus back.
    QWidget* modal = QApplication::activeModalWidget();
    return modal ? modal : &form_;
}

int FileCommandsUi::run(QDialog& Dialog)
{
    DialogScope scope(Dialog);
    return RunDialog ? RunDialog(Dialog) : Dialog.exec();
}

bool FileCommandsUi::SaveDialogInit(const QString& Title, TFileProperties& Props, QString& FileName)
{
    Editor& ed = form_.editor();
    const SaveDialogSetup setup =
        MakeSaveDialogSetup(Title, Props, FileName, ed.Doc.SourceFileName, ed.Settings.EnableDefaultEncode,
                            ed.Settings.DefaultEncodeIndex);
    SaveFileDialog dialog(dialogParent(), setup, Props, OpenDialogInitStr);
    const bool ok = run(dialog) == QDialog::Accepted;
    const QString chosen = dialog.ChosenFileName();
    if (!chosen.isEmpty())
        OpenDialogInitStr = FolderOf(chosen);
    Props = dialog.ChosenProperties();
    if (ok)
        FileName = chosen;
    return ok && !chosen.isEmpty();
}

bool FileCommandsUi::OpenDialogExecute(OpenDialogQuery& Query)
{
    Editor& ed = form_.editor();
    const bool preview = !ed.Settings.OldOpenDialogBox;
    OpenFileDialog dialog(dialogParent(), Query, form_.session().CodePageList, preview, ed.CheckCount,
                          ed.OpenFileList);
    SelecteCodePage = dialog.SelecteCodePage;
    // A recent file clicked last gives the next dialog its folder and name.
    if (!nextOpenFile_.isEmpty()) {
        dialog.setDirectory(FolderOf(nextOpenFile_));
        dialog.selectFile(QFileInfo(nextOpenFile_).fileName());
        nextOpenFile_.clear();
    } else if (!OpenDialogInitStr.isEmpty()) {
        dialog.setDirectory(OpenDialogInitStr);
    } else {
        // The first dialog of a run starts beside the open document.
        dialog.setDirectory(DialogStartFolder(ed, Query.Filter));
    }
    const bool ok = run(dialog) == QDialog::Accepted;
    const QStringList files = dialog.selectedFiles();
    if (!files.isEmpty())
        OpenDialogInitStr = FolderOf(files.first());
    if (dialog.EncodingMode()) {
        SelecteCodePage = dialog.SelecteCodePage;
        if (!dialog.OpenDialogSelectFileName.isEmpty())
            OpenDialogSelectFileName = dialog.OpenDialogSelectFileName;
    }
    if (!ok || files.isEmpty())
        return false;
    Query.FileName = files.first();
    Query.Files = files;
    Query.SelecteCodePage = SelecteCodePage;
    Query.SelectFileName = OpenDialogSelectFileName;
    return true;
}

void FileCommandsUi::SetOpenDialogFile(const QString& FileName)
{
    nextOpenFile_ = FileName;
}

bool FileCommandsUi::SetClipboardPayload(const QByteArray& Bytes)
{
    QClipboard* clipboard = QGuiApplication::clipboard();
    if (!clipboard || Bytes.isEmpty())
        return false;
    auto* data = new QMimeData;
    data->setData(kClipboardMimeType, Bytes);
    clipboard->setMimeData(data);
    updateClipboardState();
    return true;
}

bool FileCommandsUi::ClipboardPayload(QByteArray& Bytes)
{
    const QClipboard* clipboard = QGuiApplication::clipboard();
    const QMimeData* data = clipboard ? clipboard->mimeData() : nullptr;
    if (!data || !data->hasFormat(kClipboardMimeType))
        return false;
    Bytes = data->data(kClipboardMimeType);
    return true;
}

void FileCommandsUi::updateClipboardState()
{
    const QClipboard* clipboard = QGuiApplication::clipboard();
    const QMimeData* data = clipboard ? clipboard->mimeData() : nullptr;
    clipboardHasPayload_ = data && data->hasFormat(kClipboardMimeType);
}

void FileCommandsUi::ShowSourceView(const QString& Caption, const QString& FileName)
{
    auto* view = new SourceViewForm(&form_, Caption, FileName, SourceColoring);
    sourceView_ = view;
    view->show();
    view->ColorVisibleRange();
}

void FileCommandsUi::SetOpenFileItem()
{
    const Editor& ed = form_.editor();
    const QStringList& list = ed.OpenFileList;
    // The File menu's items and the pop-up menu's: one per place of the
    // list, as many as the stored length gives this run.
    QList<QMenu*> menus = {ReOpenAdvPopupMenu};
    if (QMenu* reopen = form_.findChild<QMenu*>(QStringLiteral("ReOpenAdvSub")))
        menus.prepend(reopen);
    const int places = qMax(0, ed.Settings.ReOpenListCount);
    for (QMenu* menu : menus) {
        while (menu->actions().size() < places)
            menu->addAction(QString())->setVisible(false);
        while (menu->actions().size() > places)
            delete menu->actions().constLast();
        const QList<QAction*> items = menu->actions();
        for (int i = 0; i < items.size(); ++i) {
            QAction* a = items.at(i);
            const bool used = i < list.size();
            a->setVisible(used);
            if (used) {
                a->setText(RecentFileCaption(i, list.at(i)));
                a->setToolTip(InterfaceText(RecentFileHint(list.at(i))));
            }
        }
    }
}

bool FileCommandsUi::eventFilter(QObject* Watched, QEvent* Event)
{
    // Every drag is answered at its window, before any widget sees it, and
    // again at every move.
    const QEvent::Type type = Event->type();
    if ((type != QEvent::DragEnter && type != QEvent::DragMove && type != QEvent::Drop) || !Watched->isWindowType())
        return false;
    auto* drop = static_cast<QDropEvent*>(Event);
    // While a command's work lets events in, no drag of any kind is taken,
    // wherever it is: a text taken into a view would be lost as the
    // command's end reloads it. The widget the drag was over hears that it
    // left, so that a drag still held when the command has ended enters it
    // anew and is taken then.
    if (form_.editor().Actions.HeldOff()) {
        drop->ignore();
        if (type != QEvent::DragEnter) {
            QDragLeaveEvent leave;
            QCoreApplication::sendEvent(Watched, &leave);
        }
        return true;
    }
    if (Watched != form_.windowHandle())
        return false;
    const QStringList files = DroppedFiles(drop->mimeData());
    if (files.isEmpty())
        return false;
    // Files dropped anywhere on the main window go to the file commands, and
    // no widget takes them as text. Where none may be taken (a tool window is
    // open), the program that drags is told so.
    if (!TakesDroppedFile(form_.editor())) {
        drop->ignore();
        return true;
    }
    drop->setDropAction(Qt::CopyAction);
    drop->accept();
    if (type == QEvent::Drop) {
        // The drop is answered first; the file is read once the drag is over
        // and no command runs.
        form_.editor().Actions.WhenFree(this, [this, files] {
            DropFiles(form_.editor(), files);
            form_.IdlePass();
        });
    }
    return true;
}

#include "moc_FileCommandsUi.cpp"
