// ASS templates: the current template file (header, the line of five choices,
// then the script head of a model ASS document), making it from the open
// document, viewing and changing its choices, import and export, and applying
// it to the open document (head replaced, styles and layers given by
// language, override codes deleted or rescaled) as one undo step.
#pragma once

#include <QString>
#include <QStringList>

class Editor;

inline const QString kTemplateHeader = QStringLiteral("Lumetra 9.1 Template Style");

// The five choices of the template's second line.
struct TemplateChoices {
    QString CnStyle;
    QString EnStyle;
    bool DelScript = false;
    QString CnLayer = QStringLiteral("0");
    QString EnLayer = QStringLiteral("0");

    bool operator==(const TemplateChoices&) const = default;
};

// A Boolean text: a whole number (non-zero is true) or True / False (any
// case). False when S is neither.
bool ReadBoolText(const QString& S, bool& Value);
// "Cn,En,-1|0,CnLayer,EnLayer".
QString TemplateParamLine(const TemplateChoices& C);
// A layer item of the choices: its number 0 to 9, "0" for anything else.
QString TemplateLayer(const QString& Item);
// The items by position (a missing one reads as empty). False when the
// delete item is not a Boolean text; C is then unchanged.
bool ReadTemplateParamLine(const QString& Line, TemplateChoices& C);
// The style names of the "Style:" lines in order (empty names left out).
QStringList TemplateStyleNames(const QStringList& Lines);
// A new template from a script head: header, choices, the head lines.
QStringList NewTemplateLines(const QStringList& HeadList, const TemplateChoices& C);
// Lines with line 2 replaced by the choices.
QStringList WithChoices(QStringList Lines, const TemplateChoices& C);

// Reads a template or any text file: the encoding a byte-order mark names,
// else the ANSI code page. False when unreadable, with "无法读取 " + the
// shortened path + ": " + the reason in Error. A file that is no regular
// file (a pipe, a device) or far larger than any template gives no lines, so
// it fails the header check.
bool ReadTemplateFile(const QString& FileName, QStringList& Lines, QString& Error);
// The current template for the view dialog, read as ReadTemplateFile reads
// it; as no header check follows, what is no regular file or too large fails
// too, with that message ("不是普通文件", "文件大于 16 MB" as the reason).
bool ReadCurrentTemplate(const QString& FileName, QStringList& Lines, QString& Error);
// Writes Lines as UTF-8 with byte-order mark and CR LF, replacing the file
// only once the new one is complete. False with "无法写入 " + the shortened
// path + ": " + the reason in Error.
bool WriteTemplateFile(const QString& FileName, const QStringList& Lines, QString& Error);
bool IsTemplateHeader(const QStringList& Lines);
// "<shortened path> 不是 Lumetra 9.1 ASS模版文件!".
QString NotTemplateMessage(const QString& FileName);

// One entry under a template: its new prefix (Name and Effect trimmed, the
// style and layer of its language set) and text.
struct TemplatedEntry {
    QString Dialog;
    QString Text;
};
TemplatedEntry ApplyTemplateToEntry(const QString& Dialog, const QString& Text, const TemplateChoices& C);

// Applies TemplateLines (header and choices included) to Ed's document under
// one snapshot undo step titled UndoTitle. False with a message in Error and
// the document untouched when the choices cannot be read.
bool ApplyTemplate(Editor& Ed, const QStringList& TemplateLines, const QString& UndoTitle, QString& Error);

// What the template dialog shows and returns; the dialog and the file
// choosers are the editor's ScriptTools() (editor/ScriptToolHost.h).
struct TemplateDialogState {
    QString Caption;
    QString Title;           // the text above the template
    QStringList Lines;       // the whole template; line 2 follows Choices
    QStringList StyleNames;  // the items of both style lists
    TemplateChoices Choices;
};
// The dialog's state for a template file's lines: style names and the
// choices read from line 2 (styles not in the template, layers outside 0 to
// 9 and an unreadable delete item fall back to the first style, "0", no).
TemplateDialogState TemplateStateOfLines(const QStringList& Lines);

bool CheckTemplate(Editor& Ed, const QString& Title);
void Action_MakeTemplateExecute(Editor& Ed);
void Action_ViewTemplateExecute(Editor& Ed);
void Action_LoadTemplateExecute(Editor& Ed);
void Action_SaveAsTemplateExecute(Editor& Ed);
void Action_ApplyTemplateExecute(Editor& Ed);
void RegisterTemplateCommands(Editor& Ed);
