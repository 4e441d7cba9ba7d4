/*
 * Supplies two fixed tables of pattern and replacement pieces and turns a chosen row into a
 * result. A row index goes through RegexPieceChoice, which gives text to insert, the help address
 * for the last row, or an empty string. IsWebAddress then tells the address from the text by its
 * prefix, and RegexPieceAddress parses it strictly before it is opened. Nothing here changes after
 * the tables are built.
 */
#include "editing/RegexPieces.h"

const QList<RegexPiece>& RegexFindPieces()
{
    // Built on the first call and kept until the program ends, so the returned reference stays
    // valid. Row numbers are positions in this list: a new piece goes before the help row, which
    // is recognised only by being last.
    static const QList<RegexPiece> pieces = {
        {QStringLiteral("."), QStringLiteral("匹配任一单字符(换行符除外)")},
        {QStringLiteral(".*"), QStringLiteral("匹配任一字符零次或多次")},
        {QStringLiteral(".+"), QStringLiteral("匹配任一字符一次或多次")},
        {QStringLiteral("[abc]"), QStringLiteral("匹配 \"abc\" 集中的任一字符")},
        {QStringLiteral("[^abc]"), QStringLiteral("匹配不在 \"abc\" 集中的任一字符")},
        {QStringLiteral("[a-f]"), QStringLiteral("匹配介于 a 和 f 之间的任一字符")},
        {QStringLiteral("\\w"), QStringLiteral("匹配任一单词字符")},
        {QStringLiteral("\\d"), QStringLiteral("匹配任一十进制数字")},
        {QStringLiteral("\\s"), QStringLiteral("匹配任一空格字符")},
        {QStringLiteral("?"), QStringLiteral("匹配前面的字符零次或一次")},
        {QStringLiteral("*"), QStringLiteral("匹配前面的字符零次或多次")},
        {QStringLiteral("+"), QStringLiteral("匹配前面的字符一次或多次")},
        {QStringLiteral("\\d{3}"), QStringLiteral("匹配三个连续的十进制数")},
        {QStringLiteral("\\b"), QStringLiteral("匹配词首或词尾")},
        {QStringLiteral("^"), QStringLiteral("将匹配字符串定位到行首")},
        {QStringLiteral("\\r?$"), QStringLiteral("将匹配字符串定位到行尾")},
        {QStringLiteral("$"), QStringLiteral("将匹配字符串定位到文件的末尾")},
        {QStringLiteral(".$"), QStringLiteral("匹配任一换行符")},
        {QStringLiteral("\\r?\\n"), QStringLiteral("匹配换行符（即新行后跟回车或仅新行）")},
        {QStringLiteral("[\\p{C}]"), QStringLiteral("匹配不可见控制字符")},
        {QStringLiteral("{.*?}"), QStringLiteral("匹配字幕文本风格覆盖代码")},
        {QStringLiteral("\\\\N"), QStringLiteral("匹配字幕编辑框中硬回车(浏览框中 ‖ 符号)")},
        {QStringLiteral("(dog|cat)"), QStringLiteral("捕获子表达式 \"dog|cat\" 并对其进行隐式编号")},
        {QStringLiteral("\\1"), QStringLiteral("向后引用第一个捕获的子表达式")},
        {QStringLiteral("(?<pet>dog|cat)"), QStringLiteral("捕获子表达式 “dog|cat\" 并将其命名为 \"pet\"")},
        {QStringLiteral("\\k<pet>"), QStringLiteral("向后引用捕获的名为 \"pet\" 的子表达式")},
        {QStringLiteral("((\\\".+?\\\")|('.+?'))"), QStringLiteral("匹配引号内的字符串")},
        {QStringLiteral("0[xX][0-9a-fA-F]+"), QStringLiteral("匹配十六进制数字")},
        {QStringLiteral("\\b[0-9]*\\.*[0-9]+\\b"), QStringLiteral("匹配整数和小数")},
        {QStringLiteral("正则表达式帮助"), QStringLiteral("打开 Visual Studio 正则表达式帮助网页")},
    };
    return pieces;
}

const QList<RegexPiece>& RegexReplacePieces()
{
    // "$&&" is the one piece in either table with a doubled ampersand; RegexPieceChoice gives it
    // out as "$&".
    static const QList<RegexPiece> pieces = {
        {QStringLiteral("$1"), QStringLiteral("替换与捕获的组成员 1 匹配的子字符串")},
        {QStringLiteral("${pet}"), QStringLiteral("替换与命名组 \"pet\" 匹配的子字符串")},
        {QStringLiteral("$$"), QStringLiteral("替换文本 \"$\"")},
        {QStringLiteral("$&&"), QStringLiteral("替换全匹配的副本")},
        {QStringLiteral("$+"), QStringLiteral("替换捕获的最后一组")},
        {QStringLiteral("正则表达式帮助"), QStringLiteral("打开 Visual Studio 正则表达式帮助网页")},
    };
    return pieces;
}

QString RegexHelpAddress()
{
    return QStringLiteral("https://www.pcre.org/current/doc/html/pcre2syntax.html");
}

QString RegexPieceChoice(const QList<RegexPiece>& Pieces, int Row)
{
    // This also catches an empty list, where row 0 is already past the end, before the size is
    // used to find the last row.
    if (Row < 0 || Row >= Pieces.size())
        return QString();
    if (Row == Pieces.size() - 1)
        return RegexHelpAddress();
    // The replacement works on a copy, as the tables are shared and constant.
    return QString(Pieces[Row].Piece).replace(QStringLiteral("&&"), QStringLiteral("&"));
}

bool IsWebAddress(const QString& Choice)
{
    // Only the prefix is tested: "httpfoo" passes here, but RegexPieceAddress finds no scheme in
    // it and gives an empty URL.
    return Choice.startsWith(QLatin1String("http"), Qt::CaseInsensitive);
}

QUrl RegexPieceAddress(const QString& Choice)
{
    // Strict parsing makes malformed text an invalid URL instead of repairing it.
    const QUrl url(Choice.trimmed(), QUrl::StrictMode);
    const QString scheme = url.scheme().toLower();
    // The host is checked separately because a URL can be valid without one: "https:page" has the
    // right scheme but only a path.
    if (!url.isValid() || (scheme != QLatin1String("http") && scheme != QLatin1String("https")) ||
        url.host().isEmpty())
        return QUrl();
    return url;
}
