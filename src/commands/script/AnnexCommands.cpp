/*
 * Attaches, deletes and extracts fonts and pictures that a script document holds as encoded text.
 * The document keeps two views of them: the section lists with key lines and encoded data, and
 * AnnexList with one tab-separated row per attachment. Attaching and deleting must update both,
 * because a row finds its entry by its place among rows of the same name. A session takes one undo
 * snapshot, after the checks of its first change have passed and before the document is written.
 * Action_AnnexExecute creates the session and hands it to the dialog.
 */
#include "commands/script/AnnexCommands.h"

#include "core/FileRoutines.h"
#include "core/MsgBox.h"
#include "core/TextFile.h"
#include "editing/UndoRecord.h"
#include "player/MediaProperties.h"
#include "script/Attachments.h"
#include "script/FontNameTable.h"
#include "commands/script/ScriptEditCommand.h"
#include "editor/Editor.h"
#include "editor/ScriptToolHost.h"

#include <QDir>
#include <QFileInfo>

namespace {

const QString kCrLf = QStringLiteral("\r\n");

// The trimmed text after the first ":" up to a second one.
QString EntryValue(const QString& S)
{
    return S.section(QLatin1Char(':'), 1, 1).trimmed();
}

// The last line gets its CR LF too, so a new entry can be appended directly; an empty list gives
// an empty text.
QString SectionText(const QStringList& L)
{
    QString t;
    for (const QString& s : L)
        t += s + kCrLf;
    return t;
}

// A section's lines from its text; empty when no entry of KeyWord is left.
QStringList SectionLines(const QString& Text, const QString& KeyWord)
{
    QStringList lines = SplitTextLines(Text);
    // A section left with nothing but its header has no key line, so the header goes as well. The
    // next attachment then finds the list empty and adds the header again.
    for (const QString& l : lines)
        if (l.trimmed().startsWith(KeyWord))
            return lines;
    return {};
}

// Which of the entries of its name in its section row Row stands for (from
// 1): the rows follow the entries in order, so it is the row's place among
// the rows of that name and section.
int EntryNumber(const QStringList& Annex, int Row)
{
    // Row must be a valid index, which Delete and Extract check first. With font rows a.ttf,
    // b.ttf, a.ttf, row 2 gives 2: row 0 matches and raises n from 1 to 2.
    const AnnexRow row = AnnexRowOf(Annex.value(Row));
    int n = 1;
    for (int i = 0; i < Row; ++i) {
        const AnnexRow before = AnnexRowOf(Annex[i]);
        if (before.Name == row.Name && before.Section == row.Section)
            ++n;
    }
    return n;
}

// A family name as a file name: separators and characters no file name
// holds become "_".
QString FileNameOfFamily(QString Name)
{
    // A colon would also cut the name short when EntryValue reads it back from its key line.
    for (QChar& c : Name)
        if (c == QLatin1Char('/') || c == QLatin1Char('\\') || c == QLatin1Char(':') || c.unicode() < 32)
            c = QLatin1Char('_');
    return Name;
}

} // namespace

// Works in one pass: each key line decides whether dropping is on, and the data lines after it
// follow that decision. Lines before the first key line, such as the section header, are kept.
// With entries a, b, a and N = 2, the first a raises seen to 1 and stays, b stays, and the second
// a raises seen to 2 and goes.
QString RemoveAttachment(const QString& Text, const QString& Entry, int N)
{
    const QString keyWord = Entry.section(QLatin1Char(':'), 0, 0).trimmed() + QLatin1Char(':');
    const QString value = EntryValue(Entry);
    QString out;
    bool dropping = false;
    int seen = 0;
    for (const QString& line : SplitTextLines(Text)) {
        // The order of the tests matters: seen may only advance on a key line whose value matches,
        // or N would count entries of other names.
        if (line.trimmed().startsWith(keyWord))
            dropping = EntryValue(line) == value && (N < 1 || ++seen == N);
        if (!dropping)
            out += line + kCrLf;
    }
    return out;
}

AnnexSession::AnnexSession(Editor& Ed)
    : ed_(Ed)
{
}

// Call this before the first write to the document, since the snapshot has to hold the state
// before the change. Later calls in the session return at once.
void AnnexSession::recordUndo()
{
    if (changed_)
        return;
    changed_ = true;
    ed_.UndoCommand(ed_.Actions.HintOf(ActionId::Action_Annex), kUndoAnnex, UndoItemKind::Snapshot);
}

QString AnnexSession::tempPath(const QString& Name) const
{
    return QDir(ed_.TempDir()).filePath(Name);
}

bool AnnexSession::AttachFont(const QString& FileName)
{
    QObject* owner = ed_.Host().MessageOwner();
    const QString caption = QStringLiteral("附加字体");
    // An empty result means that no family name was found, and the file is refused as not being a
    // font.
    const QString family = LCID_FontName(GetFontNamesFromFile(FileName), kEnglishLcid);
    if (family.isEmpty()) {
        MsgBox(owner, caption, MB_OK | MB_ICONERROR, ShortenPath(FileName) + QStringLiteral(" 不是字体文件！"), IDOK);
        return false;
    }
    Document& doc = ed_.Doc;
    // Duplicates are found by family name, so a second file of the same family is refused even
    // when its file name differs.
    for (const QString& line : doc.AnnexList()) {
        if (AnnexRowOf(line).FontName == family) {
            MsgBox(owner, caption, MB_OK | MB_ICONERROR,
                   QStringLiteral("内嵌字体名 ") + family + QStringLiteral(" 已经存在！"), IDOK);
            return false;
        }
    }
    const QString name = SafeAttachmentName(FileNameOfFamily(family) + QStringLiteral("_0.ttf"));
    // The name also serves for the copy in the temporary folder, so a name the program uses there
    // for itself is refused along with an empty one.
    if (name.isEmpty() || IsProgramTempFileName(name, QFileInfo(doc.ModifyFileName).fileName())) {
        MsgBox(owner, caption, MB_OK | MB_ICONERROR, ShortenPath(FileName) + QStringLiteral(" 不是字体文件！"), IDOK);
        return false;
    }
    qint64 size = 0;
    const QString encoded = UUEncodeFile(FileName, size);
    // Size 0 is taken as a failed read. Leaving here, before recordUndo, keeps a failed attempt
    // from creating an undo step.
    if (size == 0) {
        MsgBox(owner, caption, MB_OK | MB_ICONERROR, ShortenPath(FileName) + QStringLiteral(" 无法读取！"), IDOK);
        return false;
    }
    recordUndo();
    QStringList annex = doc.AnnexList();
    // The columns are name, size text, section header and family; picture rows end after the
    // section. Name and section are what EntryNumber later matches, so they must agree with the
    // key line written below.
    annex << name + u'\t' + FormatFileSize(size, 1) + u'\t' + kFontsHeader + u'\t' + family;
    QString text = SectionText(doc.FontsList());
    const bool wasEmpty = doc.FontsList().isEmpty();
    text += QStringLiteral("fontname: ") + name + kCrLf + encoded + kCrLf;
    QStringList lines = SplitTextLines(text);
    // The header goes in only with the first font; later entries are appended under the one
    // already there.
    if (wasEmpty)
        lines.prepend(kFontsHeader);
    doc.SetFontsList(lines);
    doc.SetAnnexList(annex);
    doc.ModifySaved = false;
    // The copy comes from the bytes read, not from the file opened again.
    UUDecodeToFile(encoded, tempPath(name));
    return true;
}

bool AnnexSession::AttachPicture(const QString& FileName)
{
    QObject* owner = ed_.Host().MessageOwner();
    const QString caption = QStringLiteral("附加图片");
    // Media type 1 is the only one accepted as a picture.
    if (GetVideoProperties(FileName).MediaType != 1) {
        MsgBox(owner, caption, MB_OK | MB_ICONERROR, ShortenPath(FileName) + QStringLiteral(" 不是图片文件！"), IDOK);
        return false;
    }
    Document& doc = ed_.Doc;
    const QString name = SafeAttachmentName(QFileInfo(FileName).fileName());
    const QString old = SectionText(doc.GraphicsList());
    if (old.contains(name + kCrLf)) {
        MsgBox(owner, caption, MB_OK | MB_ICONERROR,
               QStringLiteral("内嵌图片名 ") + name + QStringLiteral(" 已经存在！"), IDOK);
        return false;
    }
    if (name.isEmpty() || IsProgramTempFileName(name, QFileInfo(doc.ModifyFileName).fileName())) {
        MsgBox(owner, caption, MB_OK | MB_ICONERROR, ShortenPath(FileName) + QStringLiteral(" 不是图片文件！"), IDOK);
        return false;
    }
    qint64 size = 0;
    const QString encoded = UUEncodeFile(FileName, size);
    if (size == 0) {
        MsgBox(owner, caption, MB_OK | MB_ICONERROR, ShortenPath(FileName) + QStringLiteral(" 无法读取！"), IDOK);
        return false;
    }
    recordUndo();
    QStringList lines = SplitTextLines(old + QStringLiteral("filename: ") + name + kCrLf + encoded + kCrLf);
    // GraphicsList still holds the old section at this point, so this asks whether the new picture
    // is the first one.
    if (doc.GraphicsList().isEmpty())
        lines.prepend(kGraphicsHeader);
    QStringList annex = doc.AnnexList();
    annex << name + u'\t' + FormatFileSize(size, 1) + u'\t' + kGraphicsHeader;
    doc.SetGraphicsList(lines);
    doc.SetAnnexList(annex);
    doc.ModifySaved = false;
    UUDecodeToFile(encoded, tempPath(name));
    return true;
}

bool AnnexSession::Delete(int Row)
{
    Document& doc = ed_.Doc;
    if (Row < 0 || Row >= doc.AnnexList().size())
        return false;
    const AnnexRow row = AnnexRowOf(doc.AnnexList()[Row]);
    // A row belongs either to the fonts or to the graphics section. Any other row is refused
    // before an undo step is recorded.
    const bool font = row.Section == kFontsHeader;
    if (!font && row.Section != kGraphicsHeader)
        return false;
    recordUndo();
    const QString keyWord = font ? kFontKey : kGraphicKey;
    const QString entry = keyWord + QLatin1Char(' ') + row.Name;
    const QString text = SectionText(font ? doc.FontsList() : doc.GraphicsList());
    // The entry number has to be taken while Row is still in AnnexList, and the row is removed
    // only afterwards. For the second of two rows of one name the number is 2, so the first entry
    // stays.
    const QStringList lines = SectionLines(RemoveAttachment(text, entry, EntryNumber(doc.AnnexList(), Row)), keyWord);
    if (font)
        doc.SetFontsList(lines);
    else
        doc.SetGraphicsList(lines);
    QStringList annex = doc.AnnexList();
    annex.removeAt(Row);
    doc.SetAnnexList(annex);
    doc.ModifySaved = false;
    return true;
}

// A font row named Arial_0.ttf gives "字体文件|*.ttf" before InterfaceText; a name without a suffix
// leaves the pattern as "*".
QString AnnexSession::ExtractFilter(int Row) const
{
    const AnnexRow row = AnnexRowOf(ed_.Doc.AnnexList().value(Row));
    const QString suffix = QFileInfo(row.Name).suffix();
    const QString ext = suffix.isEmpty() ? QString() : QLatin1Char('.') + suffix;
    return InterfaceText((row.Section == kFontsHeader ? QStringLiteral("字体文件|*") : QStringLiteral("图片文件|*")) +
                         ext);
}

bool AnnexSession::Extract(int Row, const QString& Target) const
{
    const Document& doc = ed_.Doc;
    if (Row < 0 || Row >= doc.AnnexList().size() || Target.isEmpty())
        return false;
    const AnnexRow row = AnnexRowOf(doc.AnnexList()[Row]);
    const bool font = row.Section == kFontsHeader;
    if (!font && row.Section != kGraphicsHeader)
        return false;
    // Decoded from the row's own entry as the document holds it: the copies
    // in the temporary folder are named after the last part of a name, which
    // other entries may share.
    const QByteArray bytes =
        UUDecodeText(GetNamedAttachment(SectionText(font ? doc.FontsList() : doc.GraphicsList()),
                                        font ? kFontKey : kGraphicKey, row.Name, EntryNumber(doc.AnnexList(), Row)));
    // Stopping here keeps an existing Target from being replaced by an empty file.
    if (bytes.isEmpty())
        return false;
    QString error;
    if (WriteFileReplacing(Target, bytes, error))
        return true;
    MsgBox(ed_.Host().MessageOwner(), QStringLiteral("提取附件"), MB_OK | MB_ICONERROR,
           FileFailureText(QStringLiteral("无法写入"), Target, error), IDOK);
    return false;
}

// Fonts come before graphics in the batch text. When BatchChecked is false the list is left alone,
// and Action_AnnexExecute has already cleared it before opening the dialog.
void AnnexSession::Close(bool BatchChecked)
{
    if (BatchChecked)
        ed_.BatchAnnexList = SplitTextLines(SectionText(ed_.Doc.FontsList()) + SectionText(ed_.Doc.GraphicsList()));
}

void Action_AnnexExecute(Editor& Ed)
{
    Ed.BatchAnnexList.clear();
    // The session lives on the stack for this one call, so the dialog must not keep a reference to
    // it after returning.
    AnnexSession session(Ed);
    Ed.ScriptTools().AnnexDialog(session);
}

void RegisterAnnexCommands(Editor& Ed)
{
    // Only SSA and ASS files carry attachments: the menu item is offered
    // for them, while the command stays enabled, so that the batch
    // dialog's button opens the dialog (the batch attachments) for any
    // document.
    Ed.Actions.Bind(ActionId::Action_Annex, [&Ed] { Action_AnnexExecute(Ed); },
                    [&Ed](Action& A) { A.ItemEnabled = IsScriptDocument(Ed); });
}
