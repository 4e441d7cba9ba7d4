#include "editor/UnfinishedSaves.h"

#include "core/MsgBox.h"
#include "editor/Editor.h"
#include "platform/KeptCopy.h"
#include "platform/ReplacingFile.h"
#include "platform/SystemError.h"

void OfferUnfinishedSaves(Editor& Ed, const QString& FileName)
{
    const QString caption = QStringLiteral("警告");
    for (KeptCopy& copy : UnfinishedSaves(ReplacingFile::KeepFolder())) {
        if (!FileName.isEmpty() && !copy.BelongsTo(FileName))
            continue;
        const int answer = MsgBox(
            Ed.Host().MessageOwner(), caption, MB_YESNOCANCEL | MB_ICONWARNING,
            // Whole names: the user finds both by them.
            QStringLiteral("文件 \"") + copy.FileName() + QStringLiteral("\"") +
                QStringLiteral(" 上次的保存没有完成，文件的内容可能已损坏。\n它保存前的原内容在 ") + copy.Name() +
                QStringLiteral("。\n\n要把原内容写回这个文件吗？\n按“是”写回原内容；按“否”保留文件现在的内容，删除这份副本；"
                               "按“取消”暂不处理，下次启动时再问。"),
            IDCANCEL);
        if (answer == IDYES) {
            const int reason = copy.PutBack(true);
            if (reason == 0) {
                copy.Remove();
                continue;
            }
            MsgBox(Ed.Host().MessageOwner(), QStringLiteral("错误"), MB_OK | MB_ICONERROR,
                   QStringLiteral("原内容未能写回 \"") + copy.FileName() + QStringLiteral("\":") +
                       SystemErrorText(reason) + QStringLiteral("\n原内容仍在 ") + copy.Name() + QStringLiteral("。"));
        } else if (answer == IDNO) {
            copy.Remove();
            continue;
        }
        // Held until the program ends: asked about once a run.
        Ed.PutOffSaves.push_back(std::move(copy));
    }
}
