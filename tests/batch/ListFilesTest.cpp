// The two list files a user picks, a command list and a replace list: what
// is no regular file, or is larger than any such list, is refused at once
// and not read. Each read runs in a child with little memory, so that a read
// that waits fails as "hung" and one without a bound as "died".
#include "batch/CommandList.h"
#include "batch/ReplaceList.h"
#include "core/FileRoutines.h"

#include "common/FullDisk.h"
#include "common/TestSupport.h"

#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <functional>

namespace {

TEST(ListFilesTest, WhatIsNoListFileIsRefusedAtOnceUnread)
{
    const auto refused = [](const QString& Name, const char* Why) {
        return QByteArray("0:0:无法导入 ") + ShortenPath(Name).toUtf8() + ": " + Why;
    };
    const QByteArray notAList = QByteArray::number(int(ReplaceFileRead::NotAList)) + ":kept";
    const struct {
        const char* reader;
        qint64 limit;
        std::function<QByteArray(const QString&)> read;
        std::function<QByteArray(const testsupport::PickedFile&)> expected;
    } readers[] = {
        {"command list", kMaxCommandListBytes,
         [](const QString& Name) {
             QStringList lines{QStringLiteral("left over")};
             QString error;
             const bool read = ReadCommandListFile(Name, lines, error);
             return QByteArray::number(read) + ':' + QByteArray::number(lines.size()) + ':' + error.toUtf8();
         },
         [&](const testsupport::PickedFile& F) {
             return qstrcmp(F.what, "too large") == 0 ? refused(F.name, "文件大于 32 MB，不是命令列表文件!")
                                                      : refused(F.name, "不是普通文件!");
         }},
        {"replace list", kMaxReplaceListBytes,
         [](const QString& Name) {
             ReplaceList list;
             list.Rules = {{QStringLiteral("kept"), QString(), true}};
             const ReplaceFileRead read = LoadReplaceListFile(Name, list);
             return QByteArray::number(int(read)) + ':' + list.Rules.value(0).Find.toUtf8();
         },
         [&](const testsupport::PickedFile&) { return notAList; }},
        {"replace list text", kMaxReplaceListBytes,
         [](const QString& Name) { return "characters:" + QByteArray::number(ReplaceListFileText(Name).size()); },
         [](const testsupport::PickedFile&) { return QByteArray("characters:0"); }},
    };
    for (const auto& r : readers) {
        QTemporaryDir dir;
        for (const testsupport::PickedFile& f : testsupport::FilesNotToRead(dir.path(), r.limit + 1)) {
            SCOPED_TRACE(std::string(r.reader) + ", " + f.what);
            ASSERT_FALSE(f.name.isEmpty());
            EXPECT_EQ(QString::fromUtf8(testsupport::WithBoundedMemory([&] { return r.read(f.name); })),
                      QString::fromUtf8(r.expected(f)));
        }
    }
}

} // namespace
