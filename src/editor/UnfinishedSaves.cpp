#include "editor/UnfinishedSaves.h"

#include "core/EditLock.h"
#include "core/MsgBox.h"
#include "editor/Editor.h"
#include "platform/KeptCopy.h"
#include "platform/ReplacingFile.h"
#include "platform/SystemError.h"

#include <QFileInfo>

namespace {

using Kind = UnfinishedSave::Kind;
using Place = UnfinishedSave::Place;

// Copies named in the box about those that cannot be read; the rest counted.
constexpr int kCopiesNamed = 10;

// The file by the name the first save knew, and the one it has now.
QString TheFile(const UnfinishedSave& Save)
{
    // Whole names: the user finds the file and the copy by them.
    QString text = QStringLiteral("文件 \"") + Save.RecordedName() + QStringLiteral("\" ");
    if (Save.Where == Place::File && Save.FileName() != Save.RecordedName())
        text += QStringLiteral("（现在名为 \"") + Save.FileName() + QStringLiteral("\"）");
    return text;
}

// What is true of the file: how many of its saves did not end, whether it
// was saved since, where it is.
QString WhatHappened(const UnfinishedSave& Save)
{
    const int count = int(Save.Copies.size());
    QString text = TheFile(Save);
    if (count == 1 && !Save.SavedSince)
        text += QStringLiteral("上次的保存没有完成，文件的内容可能已损坏。");
    else if (count == 1)
        text += QStringLiteral("曾有一次保存没有完成，此后这个文件又保存过。");
    else if (!Save.SavedSince)
        text += QStringLiteral("有 %1 次保存没有完成，文件的内容可能已损坏。").arg(count);
    else
        text += QStringLiteral("有 %1 次保存没有完成，其间这个文件也保存过。").arg(count);
    if (Save.Where == Place::Gone)
        text += QStringLiteral("这个文件现在已不存在。");
    else if (Save.Where == Place::OtherNames)
        text += QStringLiteral("这个名字下已没有这个文件；保存时它还有别的名字，可能仍以别的名字存在。");
    else if (Save.Where == Place::NoFolder)
        text += QStringLiteral("它原来所在的文件夹 \"") + Save.FolderName() +
                QStringLiteral("\" 现在不在那里（可能所在的磁盘没有挂载，或文件夹已移走）。");
    else if (Save.Where == Place::NameUnreadable)
        text += QStringLiteral("这个文件还在文件夹 \"") + QFileInfo(Save.FileName()).path() +
                QStringLiteral("\" 中，但它现在的名字无法读取（名字中有不是系统编码的字节）。");
    else if (Save.Where == Place::File && !Save.Sure)
        text += QStringLiteral("这个磁盘不记录能区分文件的信息，无法确定 \"") + Save.FileName() +
                QStringLiteral("\" 就是当时保存的那个文件：那个文件删除后，它在磁盘上的编号可能已给了另一个文件。");
    return text;
}

QString WhereTheOldBytesAre(const UnfinishedSave& Save)
{
    if (Save.What == Kind::Later)
        return QStringLiteral("\n副本在 ") + Save.CopyName() + QStringLiteral("。");
    return (Save.Copies.size() == 1 ? QStringLiteral("\n它保存前的原内容在 ")
                                    : QStringLiteral("\n它在第一次没有完成的保存前的原内容在 ")) +
           Save.CopyName() + QStringLiteral("。");
}

// The old bytes can go back: "是", "否" or "取消".
int AskToPutBack(Editor& Ed, const UnfinishedSave& Save)
{
    const bool gone = Save.Where == Place::Gone;
    const QString copies = Save.Copies.size() == 1 ? QStringLiteral("这份副本") : QStringLiteral("这些副本");
    return MsgBox(Ed.Host().MessageOwner(), QStringLiteral("警告"), MB_YESNOCANCEL | MB_ICONWARNING,
                  WhatHappened(Save) + WhereTheOldBytesAre(Save) +
                      QStringLiteral("\n\n要把原内容写回这个文件吗？\n按“是”写回原内容") +
                      (Save.SavedSince ? QStringLiteral("，替换此后保存的内容") : QString()) +
                      (Save.Sure ? QString() : QStringLiteral("（如果它不是那个文件，它现在的内容将被替换）")) +
                      (gone ? QStringLiteral("，在原来的文件夹中重新建立这个文件") : QString()) +
                      QStringLiteral("；按“否”") +
                      (gone ? QStringLiteral("不再建立这个文件") : QStringLiteral("保留文件现在的内容")) +
                      QStringLiteral("，删除") + copies +
                      QStringLiteral("（原内容将无法找回）；按“取消”暂不处理，下次启动时再问。"),
                  IDCANCEL);
}

// Copies that cannot be read, by name.
QString CopiesNamed(const QStringList& Names)
{
    QString names;
    for (int i = 0; i < int(Names.size()) && i < kCopiesNamed; ++i)
        names += u'\n' + Names[i];
    if (int(Names.size()) > kCopiesNamed)
        names += QStringLiteral("\n……共 %1 份").arg(Names.size());
    return names;
}

QString CopiesNamed(const UnfinishedSave& Save)
{
    QStringList names;
    for (const KeptCopy& copy : Save.Copies)
        names << copy.Name();
    return CopiesNamed(names);
}

// What the box that cannot offer the old bytes says of them.
QString WhyNot(const UnfinishedSave& Save)
{
    switch (Save.What) {
    case Kind::Unreadable:
        return (Save.Copies.size() == 1
                    ? QStringLiteral("原文件副本文件夹中有 1 份副本的开头部分不完整或已损坏，无法知道它属于哪个文件，"
                                     "其中的内容不能写回：")
                    : QStringLiteral("原文件副本文件夹中有 %1 份副本的开头部分不完整或已损坏，无法知道它们属于哪个文件，"
                                     "其中的内容不能写回：")
                          .arg(Save.Copies.size())) +
               CopiesNamed(Save);
    case Kind::Earlier:
        return QStringLiteral("文件 \"") + Save.FileName() + QStringLiteral("\" 有一次保存没有完成，它保存前的原内容在 ") +
               Save.CopyName() +
               QStringLiteral("。\n这份副本由本程序较早的版本留下，没有记录可供核对的内容，无法确认它是否完整，"
                              "不能写回。");
    case Kind::Later:
        if (!Save.UnreadableCopies().isEmpty())
            return WhatHappened(Save) + WhereTheOldBytesAre(Save) +
                   QStringLiteral("\n它第一次没有完成的保存留下的副本不在能读取的副本中；从名字看属于这个文件的另外 %1 "
                                  "份副本开头部分不完整或已损坏，无法读取，那一份可能就在其中：")
                       .arg(Save.UnreadableCopies().size()) +
                   CopiesNamed(Save.UnreadableCopies()) + QStringLiteral("\n这里的不是文件原来的内容，不能写回。");
        return WhatHappened(Save) + WhereTheOldBytesAre(Save) +
               QStringLiteral("\n它第一次没有完成的保存留下的副本已不在，这里的不是文件原来的内容，不能写回。");
    default:
        break;
    }
    QString why = WhatHappened(Save) + WhereTheOldBytesAre(Save);
    if (Save.Where == Place::Elsewhere)
        why += QStringLiteral("\n这个名字现在指向的已不是那个文件，原内容不能写回。");
    else if (Save.Where == Place::OtherNames || Save.Where == Place::NoFolder)
        why += QStringLiteral("\n原内容不能写回。");
    else if (Save.Where == Place::NameUnreadable)
        why += QStringLiteral("\n程序无法按这个名字写回原内容；给它改一个能读取的名字后，下次启动时可以写回。");
    if (!Save.Whole)
        why += QStringLiteral("\n原内容的副本不完整，不能写回。");
    return why;
}

// The old bytes cannot go back: the user is told why and where the copies
// are; "确定" removes them, "取消" keeps them.
int TellWhyNot(Editor& Ed, const UnfinishedSave& Save)
{
    const bool original = Save.What == Kind::Saves || Save.What == Kind::Earlier;
    return MsgBox(Ed.Host().MessageOwner(), QStringLiteral("警告"), MB_OKCANCEL | MB_ICONWARNING | MB_DEFBUTTON2,
                  WhyNot(Save) + QStringLiteral("\n\n按“确定”删除副本（") +
                      (original ? QStringLiteral("原内容只在副本中，") : QString()) +
                      QStringLiteral("删除后无法找回）；按“取消”保留副本，下次启动时再提示。"),
                  IDCANCEL);
}

// Another running copy of the program holds the copies of the file.
void TellHeldElsewhere(Editor& Ed, const UnfinishedSave& Save)
{
    MsgBox(Ed.Host().MessageOwner(), QStringLiteral("警告"), MB_OK | MB_ICONWARNING,
           QStringLiteral("文件 \"") + Save.FileName() +
               QStringLiteral("\" 有一次保存没有完成，另一个正在运行的 Lumetra 正在处理它保存前的原内容（在 ") +
               Save.CopyName() + QStringLiteral("）。文件现在的内容可能已损坏。"));
}

QString PutBackFailure(int Reason)
{
    if (Reason == KeptCopy::NotThatFile)
        return QStringLiteral("这个名字现在指向的已不是那个文件");
    if (Reason == KeptCopy::NotWhole)
        return QStringLiteral("原内容的副本不完整");
    if (Reason == KeptCopy::NoFolder)
        return QStringLiteral("它原来所在的文件夹现在不在那里");
    return SystemErrorText(Reason);
}

// The old bytes were not written back, for Reason; they stay where they are.
void TellNotWritten(Editor& Ed, const UnfinishedSave& Save, const QString& Reason)
{
    MsgBox(Ed.Host().MessageOwner(), QStringLiteral("错误"), MB_OK | MB_ICONERROR,
           QStringLiteral("原内容未能写回 \"") + Save.FileName() + QStringLiteral("\":") + Reason +
               QStringLiteral("\n原内容仍在 ") + Save.CopyName() + QStringLiteral("，下次启动时再问。"));
}

// Whether another running copy of the program edits the file (under any
// of its names).
bool EditedElsewhere(const UnfinishedSave& Save)
{
    if (Save.Where != Place::File)
        return false;
    const WindowHandle holder = OpenedFileHolder(Save.FileName());
    return holder != 0 && holder != OwnMainWindowHandle();
}

// Asks about Save until an answer holds; true where it is settled, false
// where it is put off (its copies kept).
bool Settle(Editor& Ed, UnfinishedSave& Save)
{
    for (;;) {
        int answer = IDCANCEL;
        switch (Save.What) {
        case Kind::HeldElsewhere:
            TellHeldElsewhere(Ed, Save);
            return true;
        case Kind::Saves:
            answer = Save.CanPutBack() ? AskToPutBack(Ed, Save) : TellWhyNot(Ed, Save);
            break;
        default:
            answer = TellWhyNot(Ed, Save);
            break;
        }
        if (answer != IDYES && answer != IDNO && answer != IDOK)
            return false;
        // Judged again now that the answer is given: another running copy
        // may have saved the file, or be saving it, while the box was open.
        switch (Save.Again()) {
        case UnfinishedSave::Now::Settled:
            return true;
        case UnfinishedSave::Now::HeldElsewhere:
            MsgBox(Ed.Host().MessageOwner(), QStringLiteral("警告"), MB_OK | MB_ICONWARNING,
                   QStringLiteral("文件 \"") + Save.FileName() +
                       QStringLiteral("\" 正被另一个正在运行的 Lumetra 保存，这次不作处理。\n原内容仍在 ") +
                       Save.CopyName() + QStringLiteral("，下次启动时再问。"));
            return false;
        case UnfinishedSave::Now::Changed:
            continue;
        case UnfinishedSave::Now::AsTold:
            break;
        }
        if (answer != IDYES) {
            Save.Remove();
            return true;
        }
        if (EditedElsewhere(Save)) {
            TellNotWritten(Ed, Save, QStringLiteral("该文件正在被其它的 Lumetra 例程打开编辑"));
            return false;
        }
        const int reason = Save.PutBack(true);
        if (reason == 0) {
            Save.Remove();
            return true;
        }
        TellNotWritten(Ed, Save, PutBackFailure(reason));
        return false;
    }
}

} // namespace

void OfferUnfinishedSaves(Editor& Ed, const QString& FileName, const QString& Opening)
{
    for (UnfinishedSave& save : UnfinishedSaves(ReplacingFile::KeepFolder(), FileName, Opening)) {
        // Held until the program ends: asked about once a run.
        if (!Settle(Ed, save))
            Ed.PutOffSaves.push_back(std::move(save));
    }
}
