#include "editor/UnfinishedSaves.h"

#include "core/MsgBox.h"
#include "editor/Editor.h"
#include "platform/KeptCopy.h"
#include "platform/ReplacingFile.h"
#include "platform/SystemError.h"

namespace {

// What is true of the file: how many of its saves did not end, whether it
// was saved since, whether it is gone.
QString WhatHappened(const UnfinishedSave& Save)
{
    const int count = int(Save.Copies.size());
    // Whole names: the user finds the file and the copy by them.
    QString text = QStringLiteral("文件 \"") + Save.FileName() + QStringLiteral("\" ");
    if (count == 1 && !Save.SavedSince)
        text += QStringLiteral("上次的保存没有完成，文件的内容可能已损坏。");
    else if (count == 1)
        text += QStringLiteral("曾有一次保存没有完成，此后这个文件又保存过。");
    else if (!Save.SavedSince)
        text += QStringLiteral("有 %1 次保存没有完成，文件的内容可能已损坏。").arg(count);
    else
        text += QStringLiteral("有 %1 次保存没有完成，其间这个文件也保存过。").arg(count);
    if (Save.Where == UnfinishedSave::Place::Gone)
        text += QStringLiteral("这个文件现在已不存在。");
    return text;
}

QString WhereTheOldBytesAre(const UnfinishedSave& Save)
{
    return (Save.Copies.size() == 1 ? QStringLiteral("\n它保存前的原内容在 ")
                                    : QStringLiteral("\n它在第一次没有完成的保存前的原内容在 ")) +
           Save.CopyName() + QStringLiteral("。");
}

// The old bytes can go back: "是", "否" or "取消".
int AskToPutBack(Editor& Ed, const UnfinishedSave& Save)
{
    const bool gone = Save.Where == UnfinishedSave::Place::Gone;
    const QString copies = Save.Copies.size() == 1 ? QStringLiteral("这份副本") : QStringLiteral("这些副本");
    return MsgBox(Ed.Host().MessageOwner(), QStringLiteral("警告"), MB_YESNOCANCEL | MB_ICONWARNING,
                  WhatHappened(Save) + WhereTheOldBytesAre(Save) +
                      QStringLiteral("\n\n要把原内容写回这个文件吗？\n按“是”写回原内容") +
                      (Save.SavedSince ? QStringLiteral("，替换此后保存的内容") : QString()) +
                      (gone ? QStringLiteral("，重新建立这个文件") : QString()) + QStringLiteral("；按“否”") +
                      (gone ? QStringLiteral("不再建立这个文件") : QStringLiteral("保留文件现在的内容")) +
                      QStringLiteral("，删除") + copies +
                      QStringLiteral("；按“取消”暂不处理，下次启动时再问。"),
                  IDCANCEL);
}

// The old bytes cannot go back (the copy is not whole, or the name leads to
// another file now): the user is told where the copy is; "确定" removes the
// copies, "取消" keeps them.
int TellWhyNot(Editor& Ed, const UnfinishedSave& Save)
{
    QString why;
    if (Save.Where == UnfinishedSave::Place::Elsewhere)
        why += QStringLiteral("\n这个名字现在指向的已不是那个文件，原内容不能写回。");
    if (!Save.Whole)
        why += QStringLiteral("\n原内容的副本不完整，不能写回。");
    return MsgBox(Ed.Host().MessageOwner(), QStringLiteral("警告"), MB_OKCANCEL | MB_ICONWARNING | MB_DEFBUTTON2,
                  WhatHappened(Save) + WhereTheOldBytesAre(Save) + why +
                      QStringLiteral("\n\n按“确定”删除副本；按“取消”保留副本，下次启动时再提示。"),
                  IDCANCEL);
}

QString PutBackFailure(int Reason)
{
    if (Reason == KeptCopy::NotThatFile)
        return QStringLiteral("这个名字现在指向的已不是那个文件");
    if (Reason == KeptCopy::NotWhole)
        return QStringLiteral("原内容的副本不完整");
    return SystemErrorText(Reason);
}

} // namespace

void OfferUnfinishedSaves(Editor& Ed, const QString& FileName)
{
    for (UnfinishedSave& save : UnfinishedSaves(ReplacingFile::KeepFolder(), FileName)) {
        const bool canPutBack = save.Whole && save.Where != UnfinishedSave::Place::Elsewhere;
        const int answer = canPutBack ? AskToPutBack(Ed, save) : TellWhyNot(Ed, save);
        if (answer == IDYES) {
            const int reason = save.PutBack(true);
            if (reason == 0) {
                save.Remove();
                continue;
            }
            MsgBox(Ed.Host().MessageOwner(), QStringLiteral("错误"), MB_OK | MB_ICONERROR,
                   QStringLiteral("原内容未能写回 \"") + save.FileName() + QStringLiteral("\":") +
                       PutBackFailure(reason) + QStringLiteral("\n原内容仍在 ") + save.CopyName() +
                       QStringLiteral("。"));
        } else if (answer == IDNO || answer == IDOK) {
            save.Remove();
            continue;
        }
        // Held until the program ends: asked about once a run.
        Ed.PutOffSaves.push_back(std::move(save));
    }
}
