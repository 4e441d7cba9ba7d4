// Font names per language: name tables of font files (built by the test and
// the installed Noto CJK collection) and translation through the table.
#include "core/CodePages.h"
#include "platform/FontEnumerator.h"
#include "script/FontNameTable.h"

#include <QFile>
#include <QSet>
#include <QTemporaryDir>

#include <fontconfig/fontconfig.h>
#include <gtest/gtest.h>

namespace {

void Put16(QByteArray& B, int V)
{
    B.append(char((V >> 8) & 0xFF)).append(char(V & 0xFF));
}

void Put32(QByteArray& B, quint32 V)
{
    Put16(B, int(V >> 16));
    Put16(B, int(V & 0xFFFF));
}

struct NameRecord {
    int platform, language, nameId;
    QString text;
};

// One face: table directory (version, one "name" table) and the name table,
// laid out from Base (the face's offset in the file).
QByteArray Face(quint32 Version, const QList<NameRecord>& Records, int Base)
{
    QByteArray strings;
    QByteArray records;
    for (const NameRecord& r : Records) {
        QByteArray utf16;
        for (QChar c : r.text)
            Put16(utf16, c.unicode());
        Put16(records, r.platform);
        Put16(records, 1);
        Put16(records, r.language);
        Put16(records, r.nameId);
        Put16(records, int(utf16.size()));
        Put16(records, int(strings.size()));
        strings += utf16;
    }
    QByteArray name;
    Put16(name, 0);
    Put16(name, int(Records.size()));
    Put16(name, 6 + int(records.size()));
    name += records + strings;

    QByteArray face;
    Put32(face, Version);
    Put16(face, 2);  // two tables: one that is not "name", then "name"
    Put16(face, 0);
    Put16(face, 0);
    Put16(face, 0);
    const int nameAt = Base + 12 + 32;
    face += "head";
    Put32(face, 0);
    Put32(face, quint32(nameAt));
    Put32(face, 0);
    face += "NAME";  // the tag is compared lower-cased
    Put32(face, 0);
    Put32(face, quint32(nameAt));
    Put32(face, quint32(name.size()));
    return face + name;
}

// A collection of the faces; Announced may claim more faces than are stored
// (the extra offsets point at the first face).
QByteArray Collection(const QList<QList<NameRecord>>& Faces, const QList<quint32>& Versions,
                      int Announced)
{
    const int headerSize = 12 + 4 * Announced;
    QByteArray body;
    QList<int> offsets;
    for (int i = 0; i < Faces.size(); ++i) {
        offsets << headerSize + int(body.size());
        body += Face(Versions.at(i), Faces.at(i), headerSize + int(body.size()));
    }
    QByteArray file = "ttcf";
    Put32(file, 0x00010000);
    Put32(file, quint32(Announced));
    for (int i = 0; i < Announced; ++i)
        Put32(file, quint32(offsets.value(i, offsets.first())));
    return file + body;
}

QString WriteFile(const QTemporaryDir& Dir, const QString& Name, const QByteArray& Bytes)
{
    const QString path = Dir.filePath(Name);
    QFile f(path);
    if (!f.open(QIODevice::WriteOnly) || f.write(Bytes) != Bytes.size())
        return QString();
    return path;
}

const QList<NameRecord> kAlpha = {
    {3, 1033, 1, QStringLiteral("Alpha Family")},  // not a full name
    {1, 0, 4, QStringLiteral("Mac Alpha")},          // not Windows
    {3, 1033, 4, QStringLiteral("Alpha")},
    {3, 2052, 4, QStringLiteral("阿尔法")},
};

// The installed Noto CJK collection, found through fontconfig.
QString NotoCjkFile()
{
    FcPattern* pattern = FcNameParse(reinterpret_cast<const FcChar8*>("Noto Sans CJK SC"));
    FcObjectSet* objects = FcObjectSetBuild(FC_FILE, nullptr);
    FcFontSet* set = FcFontList(nullptr, pattern, objects);
    QString file;
    for (int i = 0; set && i < set->nfont && file.isEmpty(); ++i) {
        FcChar8* f = nullptr;
        if (FcPatternGetString(set->fonts[i], FC_FILE, 0, &f) == FcResultMatch)
            file = QString::fromUtf8(reinterpret_cast<const char*>(f));
    }
    if (set)
        FcFontSetDestroy(set);
    FcObjectSetDestroy(objects);
    FcPatternDestroy(pattern);
    return file;
}

class FontNames : public ::testing::Test {
protected:
    void SetUp() override
    {
        saved_ = TtfNameTable();
        ASSERT_TRUE(dir_.isValid());
    }
    void TearDown() override
    {
        TtfNameTable() = saved_;
        SetFontNameDefaultLcid(0);
    }
    QStringList saved_;
    QTemporaryDir dir_;
};

} // namespace

TEST_F(FontNames, SingleFacesGiveTheirWindowsFullNames)
{
    struct Case {
        const char* what;
        quint32 version;
        QString expected;
    };
    const Case cases[] = {
        {"TrueType outlines", 0x00010000, QStringLiteral("1033,Alpha;2052,阿尔法;")},
        {"CFF outlines", 0x4F54544F /* OTTO */, QStringLiteral("1033,Alpha;2052,阿尔法;")},
        {"unknown version", 0x12345678, QString()},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const QString path = WriteFile(dir_, QStringLiteral("face.ttf"), Face(c.version, kAlpha, 0));
        EXPECT_EQ(GetFontNamesFromFile(path), c.expected);
    }
    EXPECT_TRUE(GetFontNamesFromFile(dir_.filePath(QStringLiteral("missing.ttf"))).isEmpty());
    // Cut short inside the name records: no crash, no names.
    const QByteArray whole = Face(0x00010000, kAlpha, 0);
    EXPECT_TRUE(GetFontNamesFromFile(WriteFile(dir_, QStringLiteral("cut.ttf"), whole.left(60))).isEmpty());
}

TEST_F(FontNames, CollectionsGiveOneLinePerFaceUpToAHundred)
{
    const QList<NameRecord> beta = {{3, 1033, 4, QStringLiteral("Beta")}};
    const QString three = WriteFile(
        dir_, QStringLiteral("three.ttc"),
        Collection({kAlpha, beta, beta}, {0x00010000, 0xDEADBEEF, 0x4F54544F}, 3));
    // The face with a foreign version contributes an empty list; the others are read.
    EXPECT_EQ(GetFontNamesFromFile(three),
              QStringLiteral("1033,Alpha;2052,阿尔法;\r\r1033,Beta;\r"));

    const QString many = WriteFile(dir_, QStringLiteral("many.ttc"),
                                   Collection({beta}, {0x00010000}, 150));
    EXPECT_EQ(GetFontNamesFromFile(many).count(QLatin1Char('\r')), 100);

    // Table text: sorted case-insensitively, each line once, empty lists dropped.
    const QString single = WriteFile(dir_, QStringLiteral("a.ttf"), Face(0x00010000, kAlpha, 0));
    EXPECT_EQ(GetFontKeyNameTable({three, many, single}),
              QStringLiteral("1033,Alpha;2052,阿尔法;\r\n1033,Beta;"));
}

TEST_F(FontNames, NamesTranslateThroughTheTable)
{
    TtfNameTable() = {QStringLiteral("1033,Alpha;2052,X;"), QStringLiteral("1033,Gamma;1041,G;")};
    SetFontNameDefaultLcid(2052);
    struct Case {
        QString name;
        int lcid;
        QString expected;
    };
    const Case cases[] = {
        {"Alpha", 2052, "X"},   {"X", 1033, "Alpha"},  {"Alpha", 0, "X"},
        {"@Alpha", 2052, "@X"}, {"Gamma", 2052, "Gamma"}, {"Unknown", 1033, "Unknown"},
        {"Alph", 2052, "Alph"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(GetFontName(c.name, c.lcid), c.expected) << c.name.toStdString();
    EXPECT_EQ(GetFontLcids(QStringLiteral("Alpha")), QStringLiteral("1033,2052"));
    EXPECT_EQ(GetFontLcids(QStringLiteral("@G")), QStringLiteral("1033,1041"));
    EXPECT_TRUE(GetFontLcids(QStringLiteral("None")).isEmpty());

    EXPECT_EQ(LCID_FontName(QStringLiteral("2052,X;1041,Y;"), 1033), QStringLiteral("X"));
    EXPECT_EQ(LCID_FontName(QStringLiteral("2052,X;1041, Y ;"), 1041), QStringLiteral("Y"));
    EXPECT_TRUE(LCID_FontName(QString(), 1033).isEmpty());
}

// A font dialog lists each font under one of its names: a font is found
// there by any of its names, fontconfig's family names or the table's.
TEST_F(FontNames, AFontIsFoundInAListByAnyOfItsNames)
{
    ASSERT_TRUE(FontInstalled(QStringLiteral("WenQuanYi Zen Hei"))) << "fonts-wqy-zenhei (scripts/install-deps.sh)";
    TtfNameTable() = {QStringLiteral("1033,Alpha;2052,阿尔法;")};
    const QStringList chinese = {QStringLiteral("DejaVu Sans"), QStringLiteral("文泉驿正黑"), QStringLiteral("Alpha")};
    const QStringList english = {QStringLiteral("WenQuanYi Zen Hei")};
    const struct {
        const char* name;
        const QStringList* listed;
        const char* found;
    } cases[] = {
        {"WenQuanYi Zen Hei", &chinese, "文泉驿正黑"}, {"文泉驛正黑", &chinese, "文泉驿正黑"},
        {"文泉驿正黑", &chinese, "文泉驿正黑"},       {"文泉驿正黑", &english, "WenQuanYi Zen Hei"},
        {"dejavu sans", &chinese, "DejaVu Sans"},      {"阿尔法", &chinese, "Alpha"},
        // Neither installed nor in the table: the name as given.
        {"Arial", &chinese, "Arial"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(ListedFontName(QString::fromUtf8(c.name), *c.listed), QString::fromUtf8(c.found)) << c.name;
}

// The table lookup gives the line a plain search for ",name;" gives: the
// first such line, names holding commas or semicolons, a line without its
// last semicolon, and a table changed in place after a lookup.
TEST_F(FontNames, TableLookupFindsTheFirstLineAsASearchDoes)
{
    const QStringList table = {
        QStringLiteral("1033,Alpha;2052,X;"), QStringLiteral("1033,Beta,Bold;2052,Y"),
        QStringLiteral("1033,Alpha;1041,Z;"), QStringLiteral("1033,A;b;2052,W;"), QStringLiteral("1033,;"),
    };
    const auto scan = [](const QStringList& Table, const QString& Name) {
        const QString needle = QLatin1Char(',') + Name + QLatin1Char(';');
        for (const QString& line : Table) {
            if (line.contains(needle))
                return line;
        }
        return QString();
    };
    const QStringList names = {"Alpha", "X", "Z", "Beta", "Bold", "Beta,Bold", "Y", "A;b", "A", "b",
                               "", "W", "Alph", "2052,X", "X;2052"};
    TtfNameTable() = table;
    for (const QString& name : names)
        EXPECT_EQ(GetFontLcids(name), [&] {
            QStringList ids;
            for (const QString& part : scan(table, name).split(QLatin1Char(';'), Qt::SkipEmptyParts)) {
                if (part.contains(QLatin1Char(',')))
                    ids << part.left(part.indexOf(QLatin1Char(',')));
            }
            return ids.join(QLatin1Char(','));
        }()) << name.toStdString();
    EXPECT_EQ(GetFontName(QStringLiteral("Alpha"), 1041), QStringLiteral("Alpha"));
    // Changed in place: the next lookup sees the change.
    TtfNameTable()[0] = QStringLiteral("1033,Alpha;1041,Q;");
    EXPECT_EQ(GetFontName(QStringLiteral("Alpha"), 1041), QStringLiteral("Q"));
    TtfNameTable().append(QStringLiteral("1033,New;2052,N;"));
    EXPECT_EQ(GetFontName(QStringLiteral("New"), 2052), QStringLiteral("N"));
    TtfNameTable().clear();
    EXPECT_EQ(GetFontName(QStringLiteral("New"), 2052), QStringLiteral("New"));
}

TEST_F(FontNames, LanguageZeroIsTheSystemLocaleAsItIs)
{
    // The interface counts a Hong Kong system as Taiwan; font names do not.
    TtfNameTable() = {QStringLiteral("1028,Taiwan;1033,Alpha;2052,PRC;3076,HongKong;4100,Sg;")};
    const int saved = GetSystemDefaultLCID();
    SetFontNameDefaultLcid(0);
    struct Case {
        int system;
        const char* expected;
    };
    for (const Case& c : {Case{0x0C04, "HongKong"}, Case{0x1004, "Sg"}, Case{0x0404, "Taiwan"},
                          Case{0x0804, "PRC"}, Case{0x20804, "PRC"} /* a sort order */}) {
        SetSystemDefaultLCID(c.system);
        EXPECT_EQ(GetFontName(QStringLiteral("Alpha"), 0), QString::fromLatin1(c.expected))
            << c.system;
    }
    SetSystemDefaultLCID(saved);
}

TEST_F(FontNames, InstalledNotoCjkCollectionGivesNamesPerFaceAndLanguage)
{
    const QString file = NotoCjkFile();
    if (file.isEmpty())
        GTEST_SKIP() << "no Noto Sans CJK SC font found through fontconfig";
    // A collection of CFF-outline faces: one name list per face.
    const QString names = GetFontNamesFromFile(file);
    const QStringList lines = names.split(QLatin1Char('\r'), Qt::SkipEmptyParts);
    ASSERT_GT(lines.size(), 1) << names.toStdString();
    TtfNameTable() = GetFontKeyNameTable({file}).split(QStringLiteral("\r\n"));
    EXPECT_EQ(TtfNameTable().size(), lines.size());

    // This family's faces carry the same words in every language, so a
    // translation through them proves nothing (the built faces above do);
    // what the real file shows is that each regional face is found in
    // English and in its region's language id.
    const struct {
        const char* region;
        const char* lcid;
    } regions[] = {{" SC", "2052"}, {" TC", "1028"}, {" HK", "3076"}, {" JP", "1041"},
                   {" KR", "1042"}};
    int checked = 0;
    for (const QString& line : lines) {
        const QString english = LCID_FontName(line, kEnglishLcid);
        ASSERT_TRUE(english.startsWith(QStringLiteral("Noto"))) << line.toStdString();
        for (const auto& r : regions) {
            if (!(english + u' ').contains(QLatin1String(r.region) + u' '))
                continue;
            const QStringList lcids = GetFontLcids(english).split(QLatin1Char(','));
            EXPECT_TRUE(lcids.contains(QLatin1String(r.lcid))) << english.toStdString();
            EXPECT_TRUE(lcids.contains(QStringLiteral("1033"))) << english.toStdString();
            ++checked;
        }
    }
    EXPECT_GE(checked, 5);
}

TEST(FontGlyphs, CjkCoverageOfInstalledAndMissingFonts)
{
    EXPECT_FALSE(FontHasGlyph(QStringLiteral("No Such Font Family 42"), U'A'));
    EXPECT_FALSE(FontHasCJKGlyphs(QStringLiteral("No Such Font Family 42")));
    if (NotoCjkFile().isEmpty())
        GTEST_SKIP() << "no Noto Sans CJK SC font found through fontconfig";
    EXPECT_TRUE(FontHasCJKGlyphs(QStringLiteral("Noto Sans CJK SC")));
    EXPECT_TRUE(InstalledFontFamilies().contains(QStringLiteral("Noto Sans CJK SC")));
}

TEST(FontList, OneNamePerFontInTheInterfaceScript)
{
    const QStringList zenHei = {QStringLiteral("WenQuanYi Zen Hei"), QStringLiteral("文泉驛正黑"),
                                QStringLiteral("文泉驿正黑")};
    const QStringList zenHeiLangs = {QStringLiteral("en"), QStringLiteral("zh-tw"), QStringLiteral("zh-cn")};
    const struct {
        const char* why;
        QStringList families, languages;
        bool traditional;
        QString shown;
    } cases[] = {
        {"simplified", zenHei, zenHeiLangs, false, QStringLiteral("文泉驿正黑")},
        {"traditional", zenHei, zenHeiLangs, true, QStringLiteral("文泉驛正黑")},
        {"traditional name only", zenHei.mid(0, 2), zenHeiLangs.mid(0, 2), false, QStringLiteral("文泉驛正黑")},
        {"English only", {QStringLiteral("Noto Sans CJK SC")}, {QStringLiteral("en")}, true,
         QStringLiteral("Noto Sans CJK SC")},
        {"no languages", {QStringLiteral("Odd"), QStringLiteral("Odd Two")}, {}, false, QStringLiteral("Odd")},
    };
    for (const auto& c : cases)
        EXPECT_EQ(FamilyInLanguage(c.families, c.languages, c.traditional), c.shown) << c.why;
    // Installed fonts appear once each.
    const QStringList list = InstalledFontList(false);
    EXPECT_EQ(QSet<QString>(list.begin(), list.end()).size(), list.size());
    if (!NotoCjkFile().isEmpty()) {
        EXPECT_TRUE(list.contains(QStringLiteral("Noto Sans CJK SC")));
    }
}

// A font named by another of its names is found under the name the list
// shows; a face's other family and an unknown name stay as they are.
TEST(FontList, AnotherNameOfAFontFindsItsListedName)
{
    if (!FontInstalled(QStringLiteral("WenQuanYi Zen Hei")))
        GTEST_SKIP() << "fonts-wqy-zenhei is not installed";
    const struct {
        const char* name;
        bool traditional;
        const char* listed;
    } cases[] = {
        {"WenQuanYi Zen Hei", false, "文泉驿正黑"},
        {"wenquanyi zen hei", true, "文泉驛正黑"},
        {"文泉驛正黑", false, "文泉驿正黑"},
        {"文泉驿正黑", true, "文泉驛正黑"},
        {"文泉驿正黑", false, "文泉驿正黑"},
        {"No Such Font Family 42", false, "No Such Font Family 42"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(FontListName(QString::fromUtf8(c.name), c.traditional).toStdString(), c.listed)
            << c.name << (c.traditional ? " traditional" : " simplified");
    // Each listed name is its own.
    for (const QString& listed : InstalledFontList(false))
        EXPECT_EQ(FontListName(listed, false), listed) << listed.toStdString();
}

// A font named for another system shows in the family fontconfig resolves it
// to for the program's language: with Chinese, one with Chinese glyphs; an
// installed family stays itself.
TEST(FontGlyphs, AFontTheDesktopLacksShowsInTheOneItResolvesTo)
{
    if (NotoCjkFile().isEmpty())
        GTEST_SKIP() << "no Noto Sans CJK SC font found through fontconfig";
    const QStringList installed = InstalledFontFamilies();
    ASSERT_FALSE(installed.isEmpty());
    const QLocale simplified(QLocale::Chinese, QLocale::SimplifiedChineseScript, QLocale::China);
    const QLocale traditional(QLocale::Chinese, QLocale::TraditionalChineseScript, QLocale::Taiwan);
    EXPECT_EQ(DisplayFontFamily(installed.last(), simplified), installed.last());
    for (const char* lacking : {"Calibri", "Microsoft YaHei", "No Such Font Family 42"}) {
        const QString name = QString::fromUtf8(lacking);
        if (FontInstalled(name))
            continue;
        for (const QLocale& chinese : {simplified, traditional}) {
            const QString shown = DisplayFontFamily(name, chinese);
            EXPECT_TRUE(FontInstalled(shown)) << lacking << " shows in " << shown.toStdString();
            EXPECT_TRUE(FontHasCJKGlyphs(shown)) << lacking << " shows in " << shown.toStdString();
        }
        EXPECT_TRUE(FontInstalled(DisplayFontFamily(name, QLocale::c()))) << lacking;
    }
}
