// Converts a UTF-8 text file line by line with the program's own
// simplified/traditional conversion, for measuring the tables against other
// converters (tools/s2t_agreement.py) and for trying tables out while they
// are generated (tools/gen_s2t_tables.py).
//
//   s2t_convert [--t2s] [--chinese-only] [--tables DIR] IN OUT
//
// Each line of IN becomes one line of OUT: S2TW of the line as it stands
// (override codes converted with the text), or T2SW with --t2s. With
// --chinese-only a line that the conversion does not take for Chinese text
// (and so leaves as it is) gives an empty line instead. The tables
// are those of the folder DIR, the shipped ones where DIR lacks a file or no
// folder is given.
#include "bilingual/ChineseConvert.h"
#include "shell/ConversionTables.h"

#include <QCoreApplication>
#include <QFile>
#include <QTemporaryDir>

#include <cstdio>

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    QStringList args = app.arguments().mid(1);
    bool t2s = false;
    bool chineseOnly = false;
    QString tablesDir;
    while (!args.isEmpty() && args.first().startsWith(QLatin1String("--"))) {
        const QString opt = args.takeFirst();
        if (opt == QLatin1String("--t2s")) {
            t2s = true;
        } else if (opt == QLatin1String("--chinese-only")) {
            chineseOnly = true;
        } else if (opt == QLatin1String("--tables") && !args.isEmpty()) {
            tablesDir = args.takeFirst();
        } else {
            std::fprintf(stderr, "unknown option %s\n", qPrintable(opt));
            return 2;
        }
    }
    if (args.size() != 2) {
        std::fprintf(stderr, "usage: s2t_convert [--t2s] [--chinese-only] [--tables DIR] IN OUT\n");
        return 2;
    }

    // The folder's own files are read; a file it lacks comes from the
    // program's resources through a scratch folder, never written into DIR.
    QTemporaryDir scratch;
    ConversionTableFiles files = ExtractConversionTables(scratch.path());
    if (!tablesDir.isEmpty()) {
        const auto pick = [&](QString& name, const char* file) {
            const QString own = tablesDir + u'/' + QLatin1String(file);
            if (QFile::exists(own))
                name = own;
        };
        pick(files.S2TFileName, "S2TFixA.txt");
        pick(files.T2SFileName, "T2SFixA.txt");
        pick(files.SCant2TFileName, "S2T.txt");
    }
    ChineseConverter converter;
    converter.SetTables(LoadConversionTables(files));

    QFile in(args[0]);
    if (!in.open(QIODevice::ReadOnly)) {
        std::fprintf(stderr, "cannot read %s\n", qPrintable(args[0]));
        return 1;
    }
    const QString text = QString::fromUtf8(in.readAll());
    QStringList lines = text.split(u'\n');
    if (!lines.isEmpty() && lines.last().isEmpty())
        lines.removeLast();
    QByteArray out;
    out.reserve(text.size() * 3);
    for (const QString& line : lines) {
        const TWideTransStr r = t2s ? converter.T2SW(line) : converter.S2TW(line, false);
        if (r.IsChinese || !chineseOnly)
            out += r.WStr.toUtf8();
        out += '\n';
    }
    QFile o(args[1]);
    if (!o.open(QIODevice::WriteOnly) || o.write(out) != out.size()) {
        std::fprintf(stderr, "cannot write %s\n", qPrintable(args[1]));
        return 1;
    }
    return 0;
}
