/*
 * Holds what the program needs to report a failed file operation: a table from errno values to
 * Chinese text, and a switch that keeps the process alive at its file-size limit. The two meet at
 * EFBIG, which a write returns once SIGXFSZ is ignored and for which the table has words.
 */
#include "platform/SystemError.h"

#include <cerrno>
#include <csignal>

QString SystemErrorText(int Errno)
{
    // The reasons the file and folder calls give. ENOENT, EACCES, EMFILE and
    // ENOSPC in the words Qt's own texts use, which boxes showed before.
    switch (Errno) {
    case EPERM: return QStringLiteral("不允许的操作");
    case ENOENT: return QStringLiteral("此文件或目录不存在");
    case EINTR: return QStringLiteral("操作被中断");
    case EIO: return QStringLiteral("输入/输出错误");
    case ENXIO: return QStringLiteral("没有那个设备或地址");
    case EBADF: return QStringLiteral("错误的文件描述符");
    // EWOULDBLOCK has the same value on Linux, so a second case for it would not compile.
    case EAGAIN: return QStringLiteral("资源暂时不可用");
    case ENOMEM: return QStringLiteral("内存不足");
    case EACCES: return QStringLiteral("权限被拒绝");
    case EBUSY: return QStringLiteral("设备或资源忙");
    case EEXIST: return QStringLiteral("文件已存在");
    case EXDEV: return QStringLiteral("不能跨设备链接");
    case ENODEV: return QStringLiteral("没有那个设备");
    case ENOTDIR: return QStringLiteral("不是目录");
    case EISDIR: return QStringLiteral("是一个目录");
    case EINVAL: return QStringLiteral("无效的参数");
    case ENFILE: return QStringLiteral("系统中打开的文件太多");
    case EMFILE: return QStringLiteral("打开的文件太多");
    case ETXTBSY: return QStringLiteral("文本文件忙");
    case EFBIG: return QStringLiteral("文件过大");
    case ENOSPC: return QStringLiteral("设备中已没有剩余空间");
    case ESPIPE: return QStringLiteral("无效的定位操作");
    case EROFS: return QStringLiteral("只读文件系统");
    case EMLINK: return QStringLiteral("链接过多");
    case ENAMETOOLONG: return QStringLiteral("文件名过长");
    case ENOTEMPTY: return QStringLiteral("目录非空");
    case ELOOP: return QStringLiteral("符号链接的层数过多");
    // ENOTSUP shares this value on Linux and gets the same text.
    case EOPNOTSUPP: return QStringLiteral("不支持的操作");
    case ETIMEDOUT: return QStringLiteral("连接超时");
    case ESTALE: return QStringLiteral("过期的文件句柄");
    case EDQUOT: return QStringLiteral("超出磁盘配额");
    default: return qt_error_string(Errno);
    }
}

void FailWritesPastFileSizeLimit()
{
    // The setting holds for the whole process, all its threads included. Unlike a handler, SIG_IGN
    // also survives exec.
    std::signal(SIGXFSZ, SIG_IGN);
}
